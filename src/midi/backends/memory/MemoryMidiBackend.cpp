/*
 * Records sent MIDI messages in memory and lets a test script failures, port loss and deferred
 * open answers. Every method takes m_mutex, so sends from other threads and checks from the test
 * thread can interleave. The listener is copied under the lock and called after it is released, so
 * a listener that calls back into the backend does not block on the non-recursive mutex. Messages
 * are kept as one flat byte vector plus the end offset of each message, and messages() cuts the
 * bytes apart again. A failure text stays in force until it is set to empty, and a lost port
 * blocks sends until restorePort() or close().
 */
#include "MemoryMidiBackend.h"

#include <new>

MemoryMidiBackend::MemoryMidiBackend(std::vector<std::string> ports, std::size_t reservedMessages)
    : m_ports(std::move(ports))
{
    // Room for reservedMessages messages of three bytes each; the default 4096 gives 12288 bytes
    // before the byte vector reallocates.
    m_bytes.reserve(reservedMessages * 3);
    m_messageEnds.reserve(reservedMessages);
}

std::vector<std::string> MemoryMidiBackend::portNames()
{
    std::lock_guard lock(m_mutex);
    ++m_portListCalls;
    return m_ports;
}

void MemoryMidiBackend::open(int index)
{
    std::lock_guard lock(m_mutex);
    // Counted before any check, so failed opens are counted too.
    ++m_openCalls;
    // An open port is reported ahead of a scripted failure.
    if (m_open)
        throw MidiBackendError("Port already open");
    if (!m_openFailure.empty())
        throw MidiBackendError(m_openFailure);
    // VirtualPort skips the range check; with two ports, index 2 throws "No MIDI output port 2".
    if (index != VirtualPort && (index < 0 || static_cast<std::size_t>(index) >= m_ports.size()))
        throw MidiBackendError("No MIDI output port " + std::to_string(index));
    m_open = true;
    // Set only on success, so a failed open leaves the previous index.
    m_openedIndex = index;
}

void MemoryMidiBackend::close()
{
    std::lock_guard lock(m_mutex);
    ++m_closeCalls;
    // A scripted failure leaves the port open and any lost-port text in place.
    if (!m_closeFailure.empty())
        throw MidiBackendError(m_closeFailure);
    m_open = false;
    // Clearing the lost text means a later open can send again.
    m_lostText.clear();
}

bool MemoryMidiBackend::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void MemoryMidiBackend::send(const unsigned char* bytes, std::size_t size)
{
    std::lock_guard lock(m_mutex);
    // Counted even when the send then throws.
    ++m_sendCalls;
    if (!m_open)
        throw MidiBackendError("Port not open");
    if (!m_sendFailure.empty())
        throw MidiBackendError(m_sendFailure);
    if (!m_lostText.empty())
        throw MidiBackendError(m_lostText);
    // Checks run in this order: not open, scripted failure, lost port. A message of size 0 still
    // gets an end offset equal to the previous one, and so an empty entry in messages().
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    m_messageEnds.push_back(m_bytes.size());
}

// Same checks as send(), but failure is reported as false and an allocation failure is caught, so
// callers on noexcept paths get no exception. Only successful calls are counted, unlike
// sendCalls().
bool MemoryMidiBackend::thruSend(const unsigned char* bytes, std::size_t size) noexcept
{
    std::lock_guard lock(m_mutex);
    if (!m_open || !m_sendFailure.empty() || !m_lostText.empty())
        return false;
    try {
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        m_messageEnds.push_back(m_bytes.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++m_thruSends;
    return true;
}

int MemoryMidiBackend::thruSendCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_thruSends;
}

void MemoryMidiBackend::setPortListener(MidiPortListener listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

void MemoryMidiBackend::losePort(std::string text)
{
    MidiPortListener listener;
    {
        std::lock_guard lock(m_mutex);
        // Copied rather than moved, because text is moved into the event below.
        m_lostText = text;
        listener = m_listener;
    }
    if (listener)
        listener(MidiPortEvent{MidiPortEvent::Kind::Lost, std::move(text)});
}

void MemoryMidiBackend::restorePort(std::string text)
{
    MidiPortListener listener;
    {
        std::lock_guard lock(m_mutex);
        // Clears only the lost state; whether the port is open is unchanged.
        m_lostText.clear();
        listener = m_listener;
    }
    if (listener)
        listener(MidiPortEvent{MidiPortEvent::Kind::Restored, std::move(text)});
}

bool MemoryMidiBackend::answersLater() const
{
    std::lock_guard lock(m_mutex);
    return m_answersLater;
}

void MemoryMidiBackend::setAnswersLater(bool later)
{
    std::lock_guard lock(m_mutex);
    m_answersLater = later;
}

// An empty error reports Opened; any other text marks the port closed and reports OpenFailed with
// that text.
void MemoryMidiBackend::answerOpen(std::string error)
{
    MidiPortListener listener;
    {
        std::lock_guard lock(m_mutex);
        if (!error.empty())
            m_open = false;
        listener = m_listener;
    }
    if (listener)
        listener(error.empty() ? MidiPortEvent{MidiPortEvent::Kind::Opened, {}}
                               : MidiPortEvent{MidiPortEvent::Kind::OpenFailed, std::move(error)});
}

void MemoryMidiBackend::setPorts(std::vector<std::string> ports)
{
    std::lock_guard lock(m_mutex);
    m_ports = std::move(ports);
}

void MemoryMidiBackend::failOpen(std::string text)
{
    std::lock_guard lock(m_mutex);
    m_openFailure = std::move(text);
}

void MemoryMidiBackend::failClose(std::string text)
{
    std::lock_guard lock(m_mutex);
    m_closeFailure = std::move(text);
}

void MemoryMidiBackend::failSends(std::string text)
{
    std::lock_guard lock(m_mutex);
    m_sendFailure = std::move(text);
}

std::vector<std::vector<unsigned char>> MemoryMidiBackend::messages() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::vector<unsigned char>> result;
    result.reserve(m_messageEnds.size());
    std::size_t begin = 0;
    // Ends {3, 5} give bytes [0, 3) and [3, 5) as two messages.
    for (std::size_t end : m_messageEnds) {
        result.emplace_back(m_bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                            m_bytes.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;
    }
    return result;
}

std::size_t MemoryMidiBackend::messageCount() const
{
    std::lock_guard lock(m_mutex);
    return m_messageEnds.size();
}

// Counters and the open state are kept; clearing the vectors keeps their capacity.
void MemoryMidiBackend::clearMessages()
{
    std::lock_guard lock(m_mutex);
    m_bytes.clear();
    m_messageEnds.clear();
}

// Stays 0 until the first successful open.
int MemoryMidiBackend::openedIndex() const
{
    std::lock_guard lock(m_mutex);
    return m_openedIndex;
}

int MemoryMidiBackend::openCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_openCalls;
}

int MemoryMidiBackend::closeCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_closeCalls;
}

int MemoryMidiBackend::sendCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_sendCalls;
}

int MemoryMidiBackend::portListCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_portListCalls;
}
