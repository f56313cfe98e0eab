/*
 * Runs a background thread that frees RtMidi objects the GUI thread gives up and keeps an eye on
 * the attached endpoints' ports. Callers holding mutex() queue destructors with bury() or retire()
 * and register endpoints with attach(). wake() and the destructor reach the thread through
 * m_wakeMutex and m_wakeCondition. Each pass of run() calls step(), which runs the queued
 * destructors outside m_mutex, then calls every endpoint's watch() under it and picks the wait
 * before the next pass.
 */
#include "RtMidiStack.h"

#include "MidiBackend.h"
#include "RtMidiEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const char* const SequencerDevice = "/dev/snd/seq";

using namespace std::chrono_literals;
// How often the ports are looked at while one is open: the sequencer does
// not tell this client when another one goes.
constexpr auto SequencerWatchInterval = 250ms;
// While a receiver is being asked to accept a connection.
constexpr auto ConnectRetryInterval = 50ms;

} // namespace

RtMidiStack::RtMidiStack(RtMidi::Api api) : m_api(api)
{
    if (api != RtMidi::LINUX_ALSA)
        throw MidiBackendError("RtMidi serves the ALSA sequencer only here");
    // Checked first: RtMidi would print its complaint before throwing.
    if (::access(SequencerDevice, R_OK | W_OK) != 0)
        throw MidiBackendError(std::string("ALSA sequencer ") + SequencerDevice + ": " +
                               std::strerror(errno));
    // The thread starts only after both checks, so a constructor that throws never leaves a
    // running thread behind that would have to be joined.
    m_thread = std::thread([this] { run(); });
}

RtMidiStack::~RtMidiStack()
{
    {
        std::lock_guard lock(m_wakeMutex);
        // Set under m_wakeMutex so run() cannot miss it between testing its predicate and starting
        // to wait.
        m_stopping = true;
    }
    m_wakeCondition.notify_one();
    // Once the thread is joined no step() can swap m_graves any more, so destructors queued after
    // the last step run here, on the destroying thread.
    m_thread.join();
    std::vector<std::function<void()>> graves;
    {
        std::lock_guard lock(m_mutex);
        graves.swap(m_graves);
    }
    for (std::function<void()>& destroy : graves)
        destroy();
}

void RtMidiStack::attach(RtMidiEndpoint* endpoint)
{
    m_endpoints.push_back(endpoint);
}

void RtMidiStack::detach(RtMidiEndpoint* endpoint)
{
    // Erase-remove takes out every copy, so an endpoint attached twice leaves no entry behind.
    m_endpoints.erase(std::remove(m_endpoints.begin(), m_endpoints.end(), endpoint),
                      m_endpoints.end());
}

bool RtMidiStack::isOwnPort(const std::string& rawName) const
{
    return std::any_of(m_endpoints.begin(), m_endpoints.end(),
                       [&](const RtMidiEndpoint* e) { return e->ownsPort(rawName); });
}

void RtMidiStack::wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        // Stays true until run() clears it, so several wakes before the thread gets to run lead to
        // a single step.
        m_woken = true;
    }
    m_wakeCondition.notify_one();
}

void RtMidiStack::bury(std::function<void()> destroy)
{
    m_graves.push_back(std::move(destroy));
    // The destructor is queued first, so the step this wake starts already finds it.
    wake();
}

void RtMidiStack::retire(std::shared_ptr<RtMidi> object)
{
    // A null pointer queues nothing. The lambda holds a reference to the object, so when no other
    // shared_ptr is left the RtMidi object is destroyed on the stack's thread.
    if (object)
        bury([object = std::move(object)]() mutable { object.reset(); });
}

bool RtMidiStack::anyEndpointOpen() const
{
    return std::any_of(m_endpoints.begin(), m_endpoints.end(),
                       [](const RtMidiEndpoint* e) { return e->isOpen(); });
}

void RtMidiStack::run()
{
    std::unique_lock lock(m_wakeMutex);
    // Zero means the first wait has no timeout: the thread sleeps until it is woken.
    std::chrono::milliseconds next{0};
    while (!m_stopping) {
        const auto woken = [this] { return m_woken || m_stopping; };
        if (next.count() > 0)
            m_wakeCondition.wait_for(lock, next, woken);
        else
            m_wakeCondition.wait(lock, woken);
        if (m_stopping)
            break;
        // Cleared before the lock is released, so a wake() arriving during step() makes the next
        // wait return at once.
        m_woken = false;
        lock.unlock();
        // Runs without m_wakeMutex, so wake() and the destructor never block for the length of a
        // step.
        next = step();
        lock.lock();
    }
}

std::chrono::milliseconds RtMidiStack::step()
{
    std::vector<std::function<void()>> graves;
    {
        std::lock_guard lock(m_mutex);
        graves.swap(m_graves);
    }
    // Outside the lock: closing joins RtMidi's threads.
    for (std::function<void()>& destroy : graves)
        destroy();

    std::lock_guard lock(m_mutex);
    bool soon = false;
    for (RtMidiEndpoint* endpoint : m_endpoints)
        soon = endpoint->watch() || soon;
    if (soon)
        return ConnectRetryInterval;
    // For example, any watch() returning true gives 50ms; otherwise an open endpoint gives 250ms;
    // with nothing open, 0 makes run() sleep until woken.
    return anyEndpointOpen() ? SequencerWatchInterval : 0ms;
}
