#include "JackStack.h"

#include "MidiBackend.h"
#include "MidiLog.h"
#include "StablePortName.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <limits>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// While a receiver is being asked to accept a connection.
constexpr auto RetryInterval = 50ms;
// While a port is away: JACK tells when ports come, not when their client
// becomes active and accepts connections.
constexpr auto WatchInterval = 250ms;
// Between attempts to reach a JACK server after it has gone.
constexpr auto ServerRetryInterval = 500ms;
// At most this long for what was sent to leave at a close; a server that
// runs no cycles meanwhile has stalled, and the rest is dropped.
constexpr auto DrainWait = 250ms;
// A libjack thread that reported a shutdown ends within this, looked at this often.
constexpr auto ThreadEndWait = 1000ms;
constexpr auto ThreadEndPoll = 1ms;
// How often a wait for the process callback looks whether the server went.
constexpr auto CallbackPoll = 100ms;
// Room a JACK MIDI port buffer needs besides the bytes of one event.
constexpr std::size_t JackEventOverhead = 64;
constexpr std::uint64_t NoHold = std::numeric_limits<std::uint64_t>::max();

const char* const NotOpenText = "MIDI Output device not open";
// The console's own ports, by JackStack::Direction.
const char* const PortNames[JackStack::PortCount] = {
    "Tarnovelle Out", "Tarnovelle In", "Tarnovelle Controller In",
    "Tarnovelle Controller Feedback"};
const char* const FullText = "JACK is not taking MIDI: the output queue is full";
const char* const ServerGoneText = "JACK server has shut down";

// libjack prints its complaints (no server, lost connection) on stderr by
// default; they belong in the MIDI log.
void routeJackMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
        jack_set_info_function([](const char* text) { qCDebug(lcMidi) << "JACK:" << text; });
    });
}

std::vector<std::string> takeNames(const char** names)
{
    std::vector<std::string> result;
    for (const char** name = names; name != nullptr && *name != nullptr; ++name)
        result.emplace_back(*name);
    jack_free(names);
    return result;
}

// Waits on `signal` until `done` holds, the server has gone or `deadline`
// passed; the process callback posts the semaphore.
template <typename Done>
bool waitOn(sem_t& signal, const std::atomic<bool>& alive, Clock::time_point deadline, Done done)
{
    while (!done()) {
        if (!alive.load(std::memory_order_acquire) || Clock::now() >= deadline)
            return false;
        timespec until{};
        ::clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += std::chrono::nanoseconds(CallbackPoll).count();
        until.tv_sec += until.tv_nsec / 1'000'000'000;
        until.tv_nsec %= 1'000'000'000;
        ::sem_timedwait(&signal, &until);
    }
    return true;
}

// When the first listing gives up. On the system clock: waits on the steady
// one go through pthread_cond_clockwait, which ThreadSanitizer does not
// follow (it then reports the mutex as not held).
std::chrono::system_clock::time_point firstListDeadline()
{
    return std::chrono::system_clock::now() + JackStack::FirstListWait;
}

} // namespace

JackStack::JackStack()
{
    routeJackMessages();
    // An output asked for and not answered yet refuses as a closed one.
    for (Outgoing& out : m_outgoing)
        out.refusal = NotOpenText;
    ::sem_init(&m_cycleSignal, 0, 0);
    ::sem_init(&m_drainSignal, 0, 0);
    ::sem_init(&m_wakeSignal, 0, 1);
    // The first listing is made at once; only the first portNames() waits
    // for it.
    m_listsAsked = 1;
    m_thread = std::thread([this] { run(); });
}

JackStack::~JackStack()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    ::sem_destroy(&m_cycleSignal);
    ::sem_destroy(&m_drainSignal);
    ::sem_destroy(&m_wakeSignal);
}

std::string JackStack::clientName() const
{
    std::lock_guard lock(m_mutex);
    return m_clientName;
}

std::string JackStack::kindText(Direction direction) const
{
    return sends(direction) ? "MIDI output" : "MIDI input";
}

std::string JackStack::shownName(Direction direction) const
{
    const Link& link = m_links[direction];
    return link.servedWant == Want::Port ? link.servedName : PortNames[direction];
}

void JackStack::wake()
{
    ::sem_post(&m_wakeSignal);
}

// --- asked for from other threads ----------------------------------------

std::vector<std::string> JackStack::portNames(Direction direction)
{
    std::unique_lock lock(m_mutex);
    // A new stack has made no list yet: the one wait, at most FirstListWait,
    // when the console starts. Later listings give the last list at once.
    if (m_listsMade == 0)
        m_listed.wait_until(lock, firstListDeadline(), [&] { return m_listsMade != 0; });
    // Made again at the next pass (a server that has gone is looked for).
    ++m_listsAsked;
    wake();
    Link& link = m_links[direction];
    // Without a server the list is empty; the last real one stays for open().
    if (!m_clientName.empty())
        link.listed = m_lists[sends(direction) ? 0 : 1];
    std::vector<std::string> names;
    if (m_clientName.empty())
        return names;
    names.reserve(link.listed.size());
    for (const std::string& raw : link.listed)
        names.push_back(stablePortName(raw));
    return names;
}

void JackStack::open(Direction direction, int index)
{
    std::lock_guard lock(m_mutex);
    Link& link = m_links[direction];
    if (link.want != Want::None)
        throw MidiBackendError(kindText(direction) + " port already open");
    std::string raw;
    if (index != MidiBackend::VirtualPort) {
        if (index < 0 || static_cast<std::size_t>(index) >= link.listed.size())
            throw MidiBackendError(link.listed.empty() ? "No " + kindText(direction) + " port"
                                                       : std::string("Invalid device ID"));
        raw = link.listed[static_cast<std::size_t>(index)];
    }
    link.want = raw.empty() ? Want::Virtual : Want::Port;
    link.targetRaw = raw;
    link.targetName = raw.empty() ? std::string() : stablePortName(raw);
    ++link.session;
    if (sends(direction))
        outgoing(direction).open.store(true, std::memory_order_relaxed);
    // The stack's thread answers through the listener.
    wake();
}

void JackStack::close(Direction direction)
{
    if (sends(direction)) {
        closeGate(direction, NotOpenText);
        // What was sent until now still leaves; what is sent after a new
        // open waits until its port is ready.
        Outgoing& out = outgoing(direction);
        const std::uint64_t end = out.ring.writePosition();
        std::uint64_t hold = out.holdFrom.load(std::memory_order_acquire);
        while (end < hold && !out.holdFrom.compare_exchange_weak(hold, end)) {
        }
        out.open.store(false, std::memory_order_relaxed);
    } else {
        stopInput(direction);
    }
    std::lock_guard lock(m_mutex);
    Link& link = m_links[direction];
    if (link.want == Want::None)
        return;
    link.want = Want::None;
    ++link.session;
    wake();
}

bool JackStack::isOpen(Direction direction) const
{
    std::lock_guard lock(m_mutex);
    return m_links[direction].want != Want::None;
}

void JackStack::setListener(Direction direction, MidiPortListener listener)
{
    std::lock_guard lock(m_mutex);
    m_links[direction].listener = std::move(listener);
}

void JackStack::setInputSink(Direction direction, MidiInputSink* sink,
                             const MidiInputBackend::Options& options)
{
    Incoming& in = incoming(direction);
    in.sysex.store(options.sysex, std::memory_order_relaxed);
    in.sink.store(sink, std::memory_order_seq_cst);
}

void JackStack::stopInput(Direction direction)
{
    Incoming& in = incoming(direction);
    in.sink.store(nullptr, std::memory_order_seq_cst);
    // A delivery under way is over in microseconds.
    while (in.busy.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

// --- the send path -----------------------------------------------------------

void JackStack::send(Direction direction, const unsigned char* bytes, std::size_t size,
                     int sender)
{
    Outgoing& out = outgoing(direction);
    // Closed, port or server gone, or too long: all make the limit too small.
    if (!out.gate.enter(size, sender)) [[unlikely]]
        refuseSend(direction, size);
    const bool written = out.ring.write(bytes, size);
    out.gate.leave(sender);
    if (!written) [[unlikely]]
        throw MidiBackendError(FullText);
}

void JackStack::refuseSend(Direction direction, std::size_t size)
{
    Outgoing& out = outgoing(direction);
    if (!out.open.load(std::memory_order_relaxed))
        throw MidiBackendError(NotOpenText);
    if (!m_alive.load(std::memory_order_acquire))
        throw MidiBackendError(ServerGoneText);
    const std::size_t limit = out.gate.limit();
    if (limit != 0 && size > limit)
        throw MidiBackendError("MIDI message of " + std::to_string(size) +
                               " bytes is longer than the " + std::to_string(limit) +
                               " bytes JACK carries");
    std::lock_guard lock(out.refusalMutex);
    throw MidiBackendError(out.refusal);
}

void JackStack::closeGate(Direction direction, const std::string& text)
{
    Outgoing& out = outgoing(direction);
    {
        std::lock_guard lock(out.refusalMutex);
        out.refusal = text;
    }
    out.gate.shut();
}

void JackStack::openGate(Direction direction, const std::string& lostText)
{
    Outgoing& out = outgoing(direction);
    std::size_t limit = out.ring.maxMessageSize();
    if (m_client != nullptr) {
        const std::size_t portBuffer =
            jack_port_type_get_buffer_size(m_client, JACK_DEFAULT_MIDI_TYPE);
        limit = std::min(limit, portBuffer > JackEventOverhead ? portBuffer - JackEventOverhead : 0);
    }
    out.maxMessage.store(limit, std::memory_order_relaxed);
    {
        std::lock_guard lock(out.refusalMutex);
        out.refusal = lostText;
    }
    out.gate.open(limit);
}

bool JackStack::waitUntilSent(Direction direction, std::chrono::milliseconds timeout)
{
    const Outgoing& out = outgoing(direction);
    const std::uint64_t end = out.ring.writePosition();
    const auto deadline = Clock::now() + timeout;
    while (out.ring.readPosition() < end) {
        if (!m_alive.load(std::memory_order_acquire) || Clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// --- libjack's threads -------------------------------------------------------

int JackStack::process(std::uint32_t frames, void* self)
{
    auto* stack = static_cast<JackStack*>(self);
    // Counted before the ports are read: a cycle counted after a port was
    // withdrawn cannot see it.
    const unsigned cycle = stack->m_cyclesBegun.fetch_add(1, std::memory_order_seq_cst) + 1;
    const unsigned wanted = stack->m_cycleWanted.load(std::memory_order_acquire);
    if (wanted != 0 && cycle - wanted < 0x80000000u)
        ::sem_post(&stack->m_cycleSignal);
    // Inputs first: what the thru passes leaves in this same cycle, as it
    // would through a client that copies its input to its output, not a
    // period later.
    for (const Direction direction : {Input, ControllerInput}) {
        if (_jack_port* port = stack->m_links[direction].live.load(std::memory_order_seq_cst))
            processInput(stack->incoming(direction), port, frames);
    }
    for (const Direction direction : {Output, Feedback}) {
        if (_jack_port* port = stack->m_links[direction].live.load(std::memory_order_seq_cst))
            stack->processOutput(stack->outgoing(direction), port, frames);
    }
    return 0;
}

void JackStack::processOutput(Outgoing& out, _jack_port* port, std::uint32_t frames) noexcept
{
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    out.ring.read(out.holdFrom.load(std::memory_order_acquire),
                [buffer](const unsigned char* first, std::size_t firstSize,
                         const unsigned char* second, std::size_t secondSize) {
                    jack_midi_data_t* event =
                        jack_midi_event_reserve(buffer, 0, firstSize + secondSize);
                    // The port's buffer is full: the rest goes next cycle.
                    if (event == nullptr)
                        return false;
                    std::memcpy(event, first, firstSize);
                    std::memcpy(event + firstSize, second, secondSize);
                    return true;
                });
    std::uint64_t wanted = out.drainWanted.load(std::memory_order_acquire);
    if (wanted != 0 && out.ring.readPosition() >= wanted &&
        out.drainWanted.compare_exchange_strong(wanted, 0))
        ::sem_post(&m_drainSignal);
}

void JackStack::processInput(Incoming& in, _jack_port* port, std::uint32_t frames) noexcept
{
    void* buffer = jack_port_get_buffer(port, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    if (count == 0)
        return;
    in.busy.store(true, std::memory_order_seq_cst);
    if (MidiInputSink* sink = in.sink.load(std::memory_order_seq_cst)) {
        const bool sysex = in.sysex.load(std::memory_order_relaxed);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                continue;
            const unsigned char status = event.buffer[0];
            // System-exclusive data only when asked for. Timing clock and
            // active sensing enter: the thru passes them on, and the input
            // keeps them out of the window's queue itself.
            if (status == 0xF0 && !sysex)
                continue;
            sink->receive(event.buffer, event.size);
        }
    }
    in.busy.store(false, std::memory_order_release);
}

void JackStack::onShutdown(int, const char*, void* self)
{
    auto* stack = static_cast<JackStack*>(self);
    stack->m_alive.store(false, std::memory_order_release);
    for (Outgoing& out : stack->m_outgoing)
        out.gate.drop();
    stack->m_shutdown.store(true, std::memory_order_release);
    // Waits for the process callback end here: it runs no more.
    ::sem_post(&stack->m_cycleSignal);
    ::sem_post(&stack->m_drainSignal);
    stack->wake();
    // Last: the stack's thread closes the client (and cancels this thread)
    // only after this, and only once this thread has ended.
    stack->m_shutdownThread.store(static_cast<int>(::gettid()), std::memory_order_relaxed);
    stack->m_shutdownTold.store(true, std::memory_order_release);
}

void JackStack::onPortRegistration(std::uint32_t port, int registered, void* self)
{
    auto* stack = static_cast<JackStack*>(self);
    if (!registered && stack->m_client != nullptr) {
        // Flagged here: libjack shows a port that went in its lists until
        // the next cycle.
        const jack_port_t* gone = jack_port_by_id(stack->m_client, port);
        for (Link& link : stack->m_links) {
            if (gone != nullptr && gone == link.watched.load(std::memory_order_acquire))
                link.watchedGone.store(true, std::memory_order_release);
        }
    }
    // The stack's thread looks at the ports again.
    stack->wake();
}

// --- the stack's thread ------------------------------------------------------

void JackStack::run()
{
    std::chrono::milliseconds next{0};
    for (;;) {
        if (next.count() > 0) {
            timespec until{};
            ::clock_gettime(CLOCK_REALTIME, &until);
            const auto total = std::chrono::nanoseconds(next).count() + until.tv_nsec;
            until.tv_sec += static_cast<time_t>(total / 1'000'000'000);
            until.tv_nsec = static_cast<long>(total % 1'000'000'000);
            while (::sem_timedwait(&m_wakeSignal, &until) != 0 && errno == EINTR) {
            }
        } else {
            while (::sem_wait(&m_wakeSignal) != 0 && errno == EINTR) {
            }
        }
        // Wakes that came meanwhile fold into this pass.
        while (::sem_trywait(&m_wakeSignal) == 0) {
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
        }
        next = step();
    }
    // Both backends have closed: what they sent leaves, then the client goes.
    if (m_client != nullptr && !m_shutdown.load(std::memory_order_acquire)) {
        for (std::size_t d = 0; d < PortCount; ++d)
            withdraw(static_cast<Direction>(d));
    }
    closeClient();
}

bool JackStack::connectClient()
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open(ClientName, JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    m_shutdown.store(false, std::memory_order_release);
    m_shutdownTold.store(false, std::memory_order_release);
    jack_set_process_callback(client, &JackStack::process, this);
    jack_on_info_shutdown(
        client,
        [](jack_status_t code, const char* reason, void* self) {
            onShutdown(static_cast<int>(code), reason, self);
        },
        this);
    jack_set_port_registration_callback(
        client,
        [](jack_port_id_t port, int registered, void* self) {
            onPortRegistration(port, registered, self);
        },
        this);
    m_client = client;
    m_alive.store(true, std::memory_order_release);
    if (jack_activate(client) != 0) {
        qCDebug(lcMidi) << "JACK client not activated";
        jack_client_close(client);
        m_client = nullptr;
        m_alive.store(false, std::memory_order_release);
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_clientName = jack_get_client_name(client);
    return true;
}

void JackStack::closeClient()
{
    if (m_client == nullptr)
        return;
    for (Link& link : m_links) {
        link.live.store(nullptr, std::memory_order_seq_cst);
        link.watched.store(nullptr, std::memory_order_release);
        link.port = nullptr;
        link.connected = false;
    }
    // The process callback has run for the last time once this returns; a
    // client the server has shut down runs it no more. Closing cancels
    // libjack's notification thread: one that is still in the shutdown
    // callback is let out of it first (it only flags and posts).
    if (!m_shutdown.load(std::memory_order_acquire)) {
        jack_deactivate(m_client);
    } else {
        while (!m_shutdownTold.load(std::memory_order_acquire))
            std::this_thread::yield();
        awaitThreadEnd(m_shutdownThread.load(std::memory_order_relaxed));
    }
    jack_client_close(m_client);
    m_client = nullptr;
    m_alive.store(false, std::memory_order_release);
    std::lock_guard lock(m_mutex);
    m_clientName.clear();
}

void JackStack::awaitThreadEnd(int threadId)
{
    // libjack cancels its threads asynchronously when it closes a client. The
    // thread that reported the shutdown leaves right after: cancelled on its
    // way out (in free() or the thread exit, holding the allocator's lock) it
    // would leave that lock held for good. libjack tells nobody when its
    // thread has ended and it joins it itself, so its entry in the process's
    // task list is watched until it goes. A thread that stays is closed on
    // after ThreadEndWait.
    if (threadId <= 0)
        return;
    const std::string task = "/proc/self/task/" + std::to_string(threadId);
    const auto until = Clock::now() + ThreadEndWait;
    while (::access(task.c_str(), F_OK) == 0 && Clock::now() < until)
        std::this_thread::sleep_for(ThreadEndPoll);
}

void JackStack::refreshLists()
{
    unsigned asked = 0;
    {
        std::lock_guard lock(m_mutex);
        asked = m_listsAsked;
    }
    std::array<std::vector<std::string>, 2> lists;
    if (m_client != nullptr) {
        const std::string own = std::string(jack_get_client_name(m_client)) + ":";
        for (int d = 0; d < 2; ++d) {
            // The outputs reach other clients' inputs (list 0), the inputs
            // their outputs (list 1).
            const unsigned long flags = d == Output ? JackPortIsInput : JackPortIsOutput;
            for (std::string& name :
                 takeNames(jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags))) {
                if (name.compare(0, own.size(), own) != 0)
                    lists[static_cast<std::size_t>(d)].push_back(std::move(name));
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_lists = std::move(lists);
        m_listsMade = asked;
    }
    m_listed.notify_all();
}

void JackStack::answer(Direction direction, unsigned session, std::string error)
{
    if (!error.empty())
        qCDebug(lcMidi) << error.c_str();
    std::lock_guard lock(m_mutex);
    Link& link = m_links[direction];
    // An open closed meanwhile is answered no more.
    if (link.session != session)
        return;
    if (!error.empty()) {
        // Nothing stays half open: the next pass withdraws what was made.
        link.want = Want::None;
        ++link.session;
        if (sends(direction))
            outgoing(direction).open.store(false, std::memory_order_relaxed);
        else
            stopInput(direction);
        wake();
    }
    // Under the mutex, as tellLost: a listener being replaced is not called.
    if (link.listener)
        link.listener(error.empty()
                          ? MidiPortEvent{MidiPortEvent::Kind::Opened, {}}
                          : MidiPortEvent{MidiPortEvent::Kind::OpenFailed, std::move(error)});
}

void JackStack::tellLost(Direction direction, const std::string& text)
{
    Link& link = m_links[direction];
    if (link.lostTold)
        return;
    link.lostTold = true;
    qCDebug(lcMidi) << text.c_str();
    // Under the mutex: a listener being replaced is not called any more.
    std::lock_guard lock(m_mutex);
    if (link.listener)
        link.listener(MidiPortEvent{MidiPortEvent::Kind::Lost, text});
}

void JackStack::tellRestored(Direction direction)
{
    Link& link = m_links[direction];
    if (!link.lostTold)
        return;
    link.lostTold = false;
    const std::string text = kindText(direction) + " " + shownName(direction) + " is back";
    qCDebug(lcMidi) << text.c_str();
    std::lock_guard lock(m_mutex);
    if (link.listener)
        link.listener(MidiPortEvent{MidiPortEvent::Kind::Restored, text});
}

void JackStack::waitForCycle()
{
    // A cycle that began after the port was withdrawn has surely left it:
    // the previous one has ended by then.
    const unsigned begun = m_cyclesBegun.load(std::memory_order_seq_cst);
    const unsigned wanted = begun + 1 == 0 ? 1 : begun + 1;
    m_cycleWanted.store(wanted, std::memory_order_release);
    // Without a deadline: a stalled server holds this thread, never another.
    waitOn(m_cycleSignal, m_alive, Clock::time_point::max(), [&] {
        return m_cyclesBegun.load(std::memory_order_seq_cst) - wanted < 0x80000000u;
    });
    m_cycleWanted.store(0, std::memory_order_release);
}

void JackStack::waitForDrain(Direction direction, std::uint64_t position)
{
    if (position == NoHold || m_links[direction].live.load() == nullptr)
        return;
    Outgoing& out = outgoing(direction);
    out.drainWanted.store(std::max<std::uint64_t>(position, 1), std::memory_order_release);
    waitOn(m_drainSignal, m_alive, Clock::now() + DrainWait,
           [&] { return out.ring.readPosition() >= position; });
    out.drainWanted.store(0, std::memory_order_release);
}

bool JackStack::registerPort(Direction direction, std::string& error)
{
    Link& link = m_links[direction];
    jack_port_t* port =
        jack_port_register(m_client, PortNames[direction], JACK_DEFAULT_MIDI_TYPE,
                           sends(direction) ? JackPortIsOutput : JackPortIsInput, 0);
    if (port == nullptr) {
        error = std::string("The console's JACK port ") + PortNames[direction] +
                " could not be registered";
        return false;
    }
    link.port = port;
    link.live.store(port, std::memory_order_seq_cst);
    return true;
}

void JackStack::withdraw(Direction direction)
{
    Link& link = m_links[direction];
    if (link.port == nullptr)
        return;
    if (sends(direction)) {
        waitForDrain(direction, outgoing(direction).holdFrom.load(std::memory_order_acquire));
        // JACK leaves a port's buffer as its client last wrote it: a whole
        // cycle with nothing to send clears it (the second one has begun
        // once the first has ended), or the last cycle's messages would
        // reach the receivers again in every cycle until the port goes.
        waitForCycle();
        waitForCycle();
    }
    link.live.store(nullptr, std::memory_order_seq_cst);
    waitForCycle();
    if (m_alive.load(std::memory_order_acquire))
        jack_port_unregister(m_client, link.port);
    link.port = nullptr;
    link.connected = false;
}

bool JackStack::connectTarget(Direction direction, const std::string& raw)
{
    Link& link = m_links[direction];
    if (!m_alive.load(std::memory_order_acquire))
        return false;
    const std::string own = jack_port_name(link.port);
    const int result = sends(direction) ? jack_connect(m_client, own.c_str(), raw.c_str())
                                        : jack_connect(m_client, raw.c_str(), own.c_str());
    // JACK refuses while the receiving client is not active yet.
    if (result != 0 && result != EEXIST)
        return false;
    // A new connection carries from the next cycle on; from then on the
    // port counts as connected.
    waitForCycle();
    return true;
}

std::string JackStack::findTarget(Direction direction) const
{
    const Link& link = m_links[direction];
    const std::string own = std::string(jack_get_client_name(m_client)) + ":";
    const unsigned long flags = sends(direction) ? JackPortIsInput : JackPortIsOutput;
    // A returning client may carry new numbers in its name.
    for (const std::string& raw :
         takeNames(jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags))) {
        if (raw.compare(0, own.size(), own) != 0 && stablePortName(raw) == link.servedName)
            return raw;
    }
    return {};
}

std::chrono::milliseconds JackStack::serve(Direction direction)
{
    Link& link = m_links[direction];
    Want want = Want::None;
    unsigned session = 0;
    std::string targetRaw;
    std::string targetName;
    {
        std::lock_guard lock(m_mutex);
        want = link.want;
        session = link.session;
        targetRaw = link.targetRaw;
        targetName = link.targetName;
    }
    const auto connected = [&](const std::string& raw) {
        link.connected = true;
        link.connectedRaw = raw;
        link.graceUntil.reset();
        const jack_port_t* target = jack_port_by_name(m_client, raw.c_str());
        link.targetUuid = target != nullptr ? jack_port_uuid(target) : 0;
        link.watchedGone.store(false, std::memory_order_release);
        link.watched.store(target, std::memory_order_release);
        if (sends(direction)) {
            outgoing(direction).holdFrom.store(NoHold, std::memory_order_release);
            openGate(direction, kindText(direction) + " " + link.servedName + " has gone");
        }
    };
    const auto refuse = [&](const std::string& text) {
        if (sends(direction))
            closeGate(direction, text);
    };

    if (session != link.served) {
        // A new request: what served the last one is undone first.
        if (sends(direction) && link.connected && link.servedWant == Want::Port &&
            m_alive.load()) {
            // What was sent leaves first, and a cycle clears the port's
            // buffer before another receiver is connected to it.
            waitForDrain(direction, outgoing(direction).holdFrom.load(std::memory_order_acquire));
            waitForCycle();
            waitForCycle();
        }
        if (link.connected && !link.connectedRaw.empty() && m_alive.load() && link.port) {
            const std::string own = jack_port_name(link.port);
            if (sends(direction))
                jack_disconnect(m_client, own.c_str(), link.connectedRaw.c_str());
            else
                jack_disconnect(m_client, link.connectedRaw.c_str(), own.c_str());
        }
        link.connected = false;
        link.watched.store(nullptr, std::memory_order_release);
        link.connectedRaw.clear();
        link.targetUuid = 0;
        link.graceUntil.reset();
        link.lostTold = false;
        link.served = session;
        link.servedWant = want;
        link.servedName = targetName;
        if (want == Want::None) {
            withdraw(direction);
            return 0ms;
        }
        std::string error;
        if (m_client == nullptr)
            error = "JACK server not running";
        else if (link.port == nullptr && !registerPort(direction, error)) {
        } else if (want == Want::Port && jack_port_by_name(m_client, targetRaw.c_str()) == nullptr)
            error = kindText(direction) + " port " + stablePortName(targetRaw) + " has gone";
        if (!error.empty()) {
            answer(direction, session, error);
            return 0ms;
        }
        if (want == Want::Virtual) {
            connected({});
            answer(direction, session, {});
            return 0ms;
        }
        if (connectTarget(direction, targetRaw)) {
            connected(targetRaw);
            answer(direction, session, {});
            return 0ms;
        }
        // The receiving client is not active yet (a synth still starting
        // up): asked again for a while.
        link.graceUntil = Clock::now() + ConnectGrace;
        refuse(kindText(direction) + " " + link.servedName + " is not connected yet");
        answer(direction, session, {});
        return RetryInterval;
    }

    if (want == Want::None || m_client == nullptr)
        return 0ms;
    if (link.port == nullptr) {
        // Back after the client was replaced: a new port.
        std::string error;
        if (!registerPort(direction, error)) {
            qCDebug(lcMidi) << error.c_str();
            return ServerRetryInterval;
        }
    }
    if (want == Want::Virtual) {
        if (!link.connected) {
            connected({});
            tellRestored(direction);
        }
        return 0ms;
    }
    const std::string gone = kindText(direction) + " " + link.servedName + " has gone";
    if (link.connected) {
        const bool flagged = link.watchedGone.exchange(false, std::memory_order_acq_rel);
        const jack_port_t* target = jack_port_by_name(m_client, link.connectedRaw.c_str());
        if (!flagged && target != nullptr && jack_port_uuid(target) == link.targetUuid)
            return 0ms;
        link.watched.store(nullptr, std::memory_order_release);
        // Gone, or gone and back already under the same name.
        link.connected = false;
        refuse(gone);
        tellLost(direction, gone);
    }
    const std::string raw = findTarget(direction);
    if (raw.empty()) {
        if (link.graceUntil) {
            // It went while its client was being waited for.
            link.graceUntil.reset();
            refuse(gone);
            tellLost(direction, gone);
        }
        return WatchInterval;
    }
    if (connectTarget(direction, raw)) {
        connected(raw);
        tellRestored(direction);
        return 0ms;
    }
    if (link.graceUntil && Clock::now() < *link.graceUntil)
        return RetryInterval;
    // A port of that name refuses: its client is starting, or on its way
    // out. Only a port that never connected is told as refusing; one that
    // has gone stays gone until it connects.
    if (link.graceUntil) {
        link.graceUntil.reset();
        const std::string text =
            "Cannot connect to " + link.servedName + ": its client is not active";
        refuse(text);
        tellLost(direction, text);
    }
    return WatchInterval;
}

std::chrono::milliseconds JackStack::step()
{
    const auto now = Clock::now();
    if (m_client != nullptr && m_shutdown.load(std::memory_order_acquire)) {
        // The client is gone: the whole server, or only the console's client.
        for (const Direction direction : {Output, Feedback})
            closeGate(direction, ServerGoneText);
        closeClient();
        // Nobody writes (the gates are shut) and nobody reads (no client).
        for (Outgoing& out : m_outgoing) {
            out.ring.clear();
            out.holdFrom.store(0, std::memory_order_release);
        }
        const bool serverUp = connectClient();
        for (std::size_t d = 0; d < PortCount; ++d) {
            const auto direction = static_cast<Direction>(d);
            Link& link = m_links[direction];
            bool wanted = false;
            {
                std::lock_guard lock(m_mutex);
                wanted = link.want != Want::None && link.served == link.session;
            }
            if (wanted)
                tellLost(direction, kindText(direction) + " " + shownName(direction) +
                                        " has gone: " +
                                        (serverUp ? "JACK has closed the console's client"
                                                  : ServerGoneText));
        }
        if (!serverUp)
            m_nextServerAttempt = now + ServerRetryInterval;
    }

    bool asked = false;
    bool wanted = false;
    {
        std::lock_guard lock(m_mutex);
        asked = m_listsMade != m_listsAsked;
        for (const Link& link : m_links) {
            asked = asked || (link.session != link.served && link.want != Want::None);
            wanted = wanted || link.want != Want::None;
        }
    }
    if (m_client == nullptr && (asked || (wanted && now >= m_nextServerAttempt))) {
        if (connectClient())
            qCDebug(lcMidi) << "JACK server found";
        else
            m_nextServerAttempt = now + ServerRetryInterval;
    }

    refreshLists();

    std::chrono::milliseconds next{0};
    for (std::size_t d = 0; d < PortCount; ++d) {
        const std::chrono::milliseconds due = serve(static_cast<Direction>(d));
        if (due.count() > 0)
            next = next.count() > 0 ? std::min(next, due) : due;
    }
    if (m_client == nullptr && wanted) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_nextServerAttempt -
                                                                       Clock::now());
        const auto due = std::max(wait, 1ms);
        next = next.count() > 0 ? std::min(next, due) : due;
    }
    return next;
}
