/*
 * Input backend whose every open throws the stored reason, replaced by a default text when empty.
 */
#include "NullMidiInputBackend.h"

NullMidiInputBackend::NullMidiInputBackend(std::string reason)
    : m_reason(reason.empty() ? std::string("No MIDI system available") : std::move(reason))
{
}

void NullMidiInputBackend::open(int, MidiInputSink&, const Options&)
{
    throw MidiBackendError(m_reason);
}
