/*
 * Input backend whose open state is the sink pointer: a non-null m_sink means open, and close()
 * just drops it. inject() calls the sink while holding m_mutex, so a close() from another thread
 * waits until a delivery in progress is done. Because the mutex is not recursive, the sink's
 * receive() must not call back into this backend.
 */
#include "MemoryMidiInputBackend.h"

MemoryMidiInputBackend::MemoryMidiInputBackend(std::vector<std::string> ports)
    : m_ports(std::move(ports))
{
}

std::vector<std::string> MemoryMidiInputBackend::portNames()
{
    std::lock_guard lock(m_mutex);
    return m_ports;
}

void MemoryMidiInputBackend::open(int index, MidiInputSink& sink, const Options& options)
{
    std::lock_guard lock(m_mutex);
    // Counted before any check, so failed opens count.
    ++m_openCalls;
    if (m_sink != nullptr)
        throw MidiBackendError("Port already open");
    if (!m_openFailure.empty())
        throw MidiBackendError(m_openFailure);
    // VirtualPort skips both checks. With an empty list, index 0 reports "No MIDI input port"
    // rather than an invalid ID.
    if (index != MidiBackend::VirtualPort) {
        if (m_ports.empty())
            throw MidiBackendError("No MIDI input port");
        if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size())
            throw MidiBackendError("Invalid device ID");
    }
    // The sink is only referenced, so it must outlive the open port.
    m_sink = &sink;
    m_openedIndex = index;
    m_openedOptions = options;
}

void MemoryMidiInputBackend::close()
{
    std::lock_guard lock(m_mutex);
    ++m_closeCalls;
    // Never fails and may be called when already closed; each call is counted.
    m_sink = nullptr;
}

bool MemoryMidiInputBackend::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_sink != nullptr;
}

void MemoryMidiInputBackend::setPorts(std::vector<std::string> ports)
{
    std::lock_guard lock(m_mutex);
    m_ports = std::move(ports);
}

void MemoryMidiInputBackend::failOpen(std::string text)
{
    std::lock_guard lock(m_mutex);
    m_openFailure = std::move(text);
}

bool MemoryMidiInputBackend::inject(const std::vector<unsigned char>& message)
{
    // Held while delivering, as a stack's close waits for its callback.
    std::lock_guard lock(m_mutex);
    if (m_sink == nullptr)
        return false;
    // Gets the vector's data and size; an empty message arrives with size 0.
    m_sink->receive(message.data(), message.size());
    return true;
}

int MemoryMidiInputBackend::openedIndex() const
{
    std::lock_guard lock(m_mutex);
    return m_openedIndex;
}

MidiInputBackend::Options MemoryMidiInputBackend::openedOptions() const
{
    std::lock_guard lock(m_mutex);
    return m_openedOptions;
}

int MemoryMidiInputBackend::openCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_openCalls;
}

int MemoryMidiInputBackend::closeCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_closeCalls;
}
