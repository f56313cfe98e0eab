/*
 * Presents two output backends as one port list, maps each index back to the backend that owns it,
 * and keeps that backend in m_open so sends, thru and close reach it.
 */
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
        // A failing primary leaves the list empty, so the extra ports then start at index 0.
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
    if (isOpen())
        throw MidiBackendError("MIDI output already open");
    if (index == VirtualPort) {
        m_primary->open(index);
        m_open.store(m_primary.get(), std::memory_order_release);
        return;
    }
    // Counting the primary's ports afresh keeps the index split in step with the list portNames()
    // returned, as long as that list has not changed since.
    std::size_t primaryCount = 0;
    try {
        primaryCount = m_primary->portNames().size();
    } catch (const MidiBackendError&) {
    }
    if (index >= 0 && std::size_t(index) < primaryCount) {
        m_primary->open(index);
        m_open.store(m_primary.get(), std::memory_order_release);
        return;
    }
    // For example, with 3 primary ports, index 4 opens the extra backend's port 1.
    m_extra->open(int(std::size_t(index) - primaryCount));
    m_open.store(m_extra.get(), std::memory_order_release);
}

void JoinedMidiBackend::close()
{
    // m_open is cleared before the close, so concurrent sends find no backend rather than a
    // closing one.
    if (MidiBackend* open = m_open.exchange(nullptr, std::memory_order_acq_rel))
        open->close();
}

void JoinedMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    MidiBackend* open = m_open.load(std::memory_order_acquire);
    if (!open)
        throw MidiBackendError("MIDI Output device not open");
    open->send(bytes, size);
}

void JoinedMidiBackend::setPortListener(MidiPortListener listener)
{
    m_extra->setPortListener(listener);
    m_primary->setPortListener(std::move(listener));
}
