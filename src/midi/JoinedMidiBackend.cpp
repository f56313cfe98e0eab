#include "JoinedMidiBackend.h"

#include <utility>

JoinedMidiBackend::JoinedMidiBackend(std::unique_ptr<MidiBackend> primary,
                                     std::unique_ptr<MidiBackend> extra)
    : m_primary(std::move(primary)), m_extra(std::move(extra))
{
}

std::vector<std::string> JoinedMidiBackend::portNames()
{
    std::vector<std::string> names;
    try {
        names = m_primary->portNames();
    } catch (const MidiBackendError&) {
        // The stack cannot list its ports: the extra ones are still there.
    }
    for (std::string& name : m_extra->portNames())
        names.push_back(std::move(name));
    return names;
}

void JoinedMidiBackend::open(int index)
{
    if (m_open && m_open->isOpen())
        throw MidiBackendError("MIDI output already open");
    if (index == VirtualPort) {
        m_primary->open(index);
        m_open = m_primary.get();
        return;
    }
    std::size_t primaryCount = 0;
    try {
        primaryCount = m_primary->portNames().size();
    } catch (const MidiBackendError&) {
    }
    if (index >= 0 && std::size_t(index) < primaryCount) {
        m_primary->open(index);
        m_open = m_primary.get();
        return;
    }
    m_extra->open(int(std::size_t(index) - primaryCount));
    m_open = m_extra.get();
}

void JoinedMidiBackend::close()
{
    if (MidiBackend* open = std::exchange(m_open, nullptr))
        open->close();
}

void JoinedMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    if (!m_open)
        throw MidiBackendError("MIDI Output device not open");
    m_open->send(bytes, size);
}

void JoinedMidiBackend::setPortListener(MidiPortListener listener)
{
    m_extra->setPortListener(listener);
    m_primary->setPortListener(std::move(listener));
}
