/*
 * Splits MIDI byte streams into whole messages, using the status-driven state machine in the
 * header's feed().
 */
#include "MidiStreamAssembler.h"

MidiStreamAssembler::MidiStreamAssembler(std::size_t sysexCapacity) : m_sysex(sysexCapacity) {}

void MidiStreamAssembler::reset() noexcept
{
    m_inSysex = false;
    m_sysexTooLong = false;
    m_sysexSize = 0;
    m_have = 0;
    m_need = -1;
    m_running = false;
}

// For example, 0x93 gives 2, 0xC0 gives 1, 0xF6 gives 0 and 0xF0 gives -1.
int MidiStreamAssembler::dataLength(unsigned char status) noexcept
{
    if (status < 0x80)
        return -1;
    if (status < 0xF0) {
        const int kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    }
    switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    case 0xF6: return 0;
    default: return -1;
    }
}
