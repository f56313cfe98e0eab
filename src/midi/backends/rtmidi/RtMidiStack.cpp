#include "RtMidiStack.h"

#include "JackMonitor.h"
#include "MidiBackend.h"
#include "MidiLog.h"
#include "RtMidiEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const char* const SequencerDevice = "/dev/snd/seq";
// Client name of the stack's JACK monitor.
const char* const MonitorName = "Tarnovelle monitor";

using namespace std::chrono_literals;
// How often the ports are looked at while one is open: JACK reports ports
// that go and come as it happens; this catches the rest (an ALSA client
// gone, a receiver that became active).
constexpr auto WatchInterval = 250ms;
// While a receiver is being asked to accept a connection.
constexpr auto RetryInterval = 50ms;
// Between attempts to reach a JACK server after one has gone.
constexpr auto ServerRetryInterval = 500ms;

} // namespace

RtMidiStack::RtMidiStack(RtMidi::Api api) : m_api(api)
{
    if (api == RtMidi::UNIX_JACK) {
        JackMonitor::Hooks hooks;
        hooks.serverGone = &RtMidiStack::onServerGone;
        hooks.portUnregistered = &RtMidiStack::onPortUnregistered;
        hooks.portRegistered = &RtMidiStack::onPortRegistered;
        hooks.context = this;
        m_jack = std::make_unique<JackMonitor>(MonitorName, hooks);
    } else if (api == RtMidi::LINUX_ALSA && ::access(SequencerDevice, R_OK | W_OK) != 0) {
        // Checked first: RtMidi would print its complaint before throwing.
        throw MidiBackendError(std::string("ALSA sequencer ") + SequencerDevice + ": " +
                               std::strerror(errno));
    }
    m_thread = std::thread([this] { run(); });
}

RtMidiStack::~RtMidiStack()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_stopping = true;
    }
    m_wakeCondition.notify_one();
    m_thread.join();
    // A grave may dig another one (a port closed, then its object freed).
    std::unique_lock lock(m_mutex);
    while (!m_graves.empty()) {
        std::vector<Grave> graves;
        graves.swap(m_graves);
        lock.unlock();
        std::stable_sort(graves.begin(), graves.end(),
                         [](const Grave& a, const Grave& b) { return a.due < b.due; });
        for (Grave& grave : graves) {
            std::this_thread::sleep_until(grave.due);
            grave.destroy();
        }
        lock.lock();
    }
    // The monitor's client closes with it.
}

std::string RtMidiStack::apiName() const
{
    switch (m_api) {
    case RtMidi::LINUX_ALSA:
        return "ALSA";
    case RtMidi::UNIX_JACK:
        return "JACK";
    default:
        return RtMidi::getApiDisplayName(m_api);
    }
}

void RtMidiStack::attach(RtMidiEndpoint* endpoint)
{
    m_endpoints.push_back(endpoint);
    for (std::atomic<RtMidiEndpoint*>& slot : m_notified) {
        RtMidiEndpoint* empty = nullptr;
        if (slot.compare_exchange_strong(empty, endpoint))
            return;
    }
}

void RtMidiStack::detach(RtMidiEndpoint* endpoint)
{
    m_endpoints.erase(std::remove(m_endpoints.begin(), m_endpoints.end(), endpoint),
                      m_endpoints.end());
    for (std::atomic<RtMidiEndpoint*>& slot : m_notified) {
        RtMidiEndpoint* expected = endpoint;
        slot.compare_exchange_strong(expected, nullptr);
    }
    // A libjack thread may still be in the endpoint: it only flags, briefly.
    while (m_notifying.load() != 0)
        std::this_thread::yield();
}

bool RtMidiStack::isOwnPort(const std::string& rawName) const
{
    return std::any_of(m_endpoints.begin(), m_endpoints.end(),
                       [&](const RtMidiEndpoint* e) { return e->ownsPort(rawName); });
}

void RtMidiStack::onServerGone(void* self)
{
    auto* stack = static_cast<RtMidiStack*>(self);
    stack->m_notifying.fetch_add(1);
    for (std::atomic<RtMidiEndpoint*>& slot : stack->m_notified) {
        if (RtMidiEndpoint* endpoint = slot.load())
            endpoint->onServerGone();
    }
    stack->m_notifying.fetch_sub(1);
    stack->wake();
}

void RtMidiStack::onPortUnregistered(const void* port, void* self)
{
    auto* stack = static_cast<RtMidiStack*>(self);
    stack->m_notifying.fetch_add(1);
    for (std::atomic<RtMidiEndpoint*>& slot : stack->m_notified) {
        if (RtMidiEndpoint* endpoint = slot.load())
            endpoint->onPortUnregistered(port);
    }
    stack->m_notifying.fetch_sub(1);
    stack->wake();
}

void RtMidiStack::onPortRegistered(void* self)
{
    static_cast<RtMidiStack*>(self)->wake();
}

void RtMidiStack::wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_woken = true;
    }
    m_wakeCondition.notify_one();
}

void RtMidiStack::bury(std::function<void()> destroy, std::chrono::milliseconds delay)
{
    m_graves.push_back(Grave{std::chrono::steady_clock::now() + delay, std::move(destroy)});
    wake();
}

void RtMidiStack::retire(std::shared_ptr<RtMidi> object)
{
    if (!object)
        return;
    if (!m_jack) {
        // ALSA joins its threads as it closes.
        bury([object = std::move(object)]() mutable { object.reset(); });
        return;
    }
    if (!m_jack->alive()) {
        // A server that has gone runs no process callback.
        bury([object = std::move(object)]() mutable { object.reset(); }, DeadServerDelay);
        return;
    }
    bury([this, object = std::move(object)]() mutable {
        // May wait for a stalled server: the stack's thread, no lock.
        try {
            object->closePort();
        } catch (const RtMidiError& e) {
            qCDebug(lcMidi) << "RtMidi:" << e.what();
        }
        std::lock_guard lock(m_mutex);
        bury([object = std::move(object)]() mutable { object.reset(); }, FreeDelay);
    });
}

void RtMidiStack::abandonServer()
{
    for (RtMidiEndpoint* endpoint : m_endpoints)
        endpoint->abandonServer();
    bury(m_jack->releaseClient(), DeadServerDelay);
}

bool RtMidiStack::ensureServer()
{
    if (!m_jack || m_jack->alive())
        return true;
    if (m_jack->hasClient())
        abandonServer();
    if (!m_graves.empty() || m_burying) {
        // The stack's thread buries before it looks for a server again.
        if (std::this_thread::get_id() == m_thread.get_id())
            return false;
        m_buried.wait(m_mutex, [this] { return m_graves.empty() && !m_burying; });
    }
    return m_jack->connectToServer();
}

bool RtMidiStack::anyEndpointOpen() const
{
    return std::any_of(m_endpoints.begin(), m_endpoints.end(),
                       [](const RtMidiEndpoint* e) { return e->isOpen(); });
}

void RtMidiStack::run()
{
    std::unique_lock lock(m_wakeMutex);
    std::chrono::milliseconds next{0};
    while (!m_stopping) {
        const auto woken = [this] { return m_woken || m_stopping; };
        if (next.count() > 0)
            m_wakeCondition.wait_for(lock, next, woken);
        else
            m_wakeCondition.wait(lock, woken);
        if (m_stopping)
            break;
        m_woken = false;
        lock.unlock();
        next = step();
        lock.lock();
    }
}

std::chrono::milliseconds RtMidiStack::step()
{
    std::vector<Grave> due;
    {
        std::lock_guard lock(m_mutex);
        if (m_jack && m_jack->hasClient() && !m_jack->alive())
            abandonServer();
        const auto now = std::chrono::steady_clock::now();
        const auto firstLater = std::stable_partition(
            m_graves.begin(), m_graves.end(), [now](const Grave& g) { return g.due <= now; });
        due.assign(std::make_move_iterator(m_graves.begin()),
                   std::make_move_iterator(firstLater));
        m_graves.erase(m_graves.begin(), firstLater);
        m_burying = !due.empty();
    }
    // Outside the lock: closing what belonged to a server that has gone
    // waits for it in libjack.
    for (Grave& grave : due)
        grave.destroy();
    due.clear();

    std::lock_guard lock(m_mutex);
    m_burying = false;
    m_buried.notify_all();
    if (!m_graves.empty()) {
        auto next = m_graves.front().due;
        for (const Grave& grave : m_graves)
            next = std::min(next, grave.due);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        return std::max(wait, 1ms);
    }
    if (m_jack && !m_jack->alive()) {
        if (!anyEndpointOpen())
            return 0ms;
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextServerAttempt)
            return std::chrono::duration_cast<std::chrono::milliseconds>(m_nextServerAttempt -
                                                                         now) +
                   1ms;
        m_nextServerAttempt = now + ServerRetryInterval;
        if (!ensureServer())
            return ServerRetryInterval;
        qCDebug(lcMidi) << "JACK server found again";
    }
    bool soon = false;
    for (RtMidiEndpoint* endpoint : m_endpoints)
        soon = endpoint->watch() || soon;
    if (soon)
        return RetryInterval;
    return anyEndpointOpen() ? WatchInterval : 0ms;
}
