/*
 * Output backend that refuses every open with the stored reason and every send with a fixed text;
 * an empty reason becomes a default.
 */
#include "NullMidiBackend.h"

NullMidiBackend::NullMidiBackend(std::string reason)
    : m_reason(reason.empty() ? std::string("No MIDI system available") : std::move(reason))
{
}

void NullMidiBackend::open(int)
{
    throw MidiBackendError(m_reason);
}

void NullMidiBackend::send(const unsigned char*, std::size_t)
{
    throw MidiBackendError("MIDI Output device not open");
}
