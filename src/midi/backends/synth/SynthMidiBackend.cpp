/*
 * Presents a shared synth engine as a one-port MIDI output. An atomic flag, set by open() and
 * cleared by close(), decides whether send() forwards bytes or throws.
 */
#include "SynthMidiBackend.h"

#include "SynthEngine.h"

SynthMidiBackend::SynthMidiBackend(std::shared_ptr<SynthEngine> engine)
    : m_engine(std::move(engine))
{
}

std::vector<std::string> SynthMidiBackend::portNames()
{
    return {SynthEngine::Name};
}

void SynthMidiBackend::open(int index)
{
    // Only index 0 is valid, the single name portNames() returns.
    if (index != 0)
        throw MidiBackendError("Invalid device ID");
    m_engine->start();
    m_open.store(true, std::memory_order_release);
}

void SynthMidiBackend::close()
{
    // Cleared before silencing, so any send that checks the flag after this point is refused.
    m_open.store(false, std::memory_order_release);
    m_engine->silence();
}

void SynthMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    if (!m_open.load(std::memory_order_acquire))
        throw MidiBackendError("MIDI Output device not open");
    m_engine->send(bytes, size);
}
