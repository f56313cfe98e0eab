#pragma once

#include <RtMidi.h>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class JackMonitor;
class RtMidiEndpoint;

// One MIDI stack (the ALSA sequencer or JACK) as the console's output and
// input ports share it, and the thread that looks after their ports so that
// the GUI thread never waits for the stack: it notices a port or the JACK
// server going away, connects again when a port of the same name (or the
// server) is back, confirms connections a receiver refused at first, and
// closes what belonged to a server that has gone (libjack waits up to a
// second there).
//
// The stack's clients are used under mutex(), which is never held while
// anything waits for a server that may not answer. libjack keeps state of
// the server it first attached to until every client of the process has
// closed, so after a server has gone the stack connects again only once all
// its clients of that server are closed.
class RtMidiStack
{
public:
    // Throws MidiBackendError when the stack is not usable here (no ALSA
    // sequencer device). JACK without a server is not an error.
    explicit RtMidiStack(RtMidi::Api api);
    ~RtMidiStack();
    RtMidiStack(const RtMidiStack&) = delete;
    RtMidiStack& operator=(const RtMidiStack&) = delete;

    RtMidi::Api api() const { return m_api; }
    std::string apiName() const;
    // Null on ALSA.
    JackMonitor* jack() { return m_jack.get(); }
    std::mutex& mutex() { return m_mutex; }

    // With mutex() held. JACK: connects to the server unless connected to a
    // live one; false without a server. Right after a server has gone, its
    // clients must close first (DeadServerDelay, then up to a second in
    // libjack), which the stack's thread does; the GUI thread waits for that
    // here, the only wait it may meet, and only when it opens or lists in
    // that time.
    bool ensureServer();
    // With mutex() held: `destroy` runs on the stack's thread, outside the
    // lock, once `delay` has passed; for closing what may wait for a server
    // that has gone or stalled, and for freeing what a libjack thread may
    // still be reading.
    void bury(std::function<void()> destroy,
              std::chrono::milliseconds delay = std::chrono::milliseconds{0});
    // With mutex() held: an RtMidi object of this stack goes without the GUI
    // thread waiting for it. RtMidi's JACK objects free their queue before
    // their client stops, while libjack's process thread may still be
    // reading it; so the port closes first and the object is freed once that
    // thread has surely left it.
    void retire(std::shared_ptr<RtMidi> object);
    // After a port of a JACK object has closed, its process callback may
    // still be running for this long (it takes microseconds; this covers a
    // thread that was preempted in it).
    static constexpr std::chrono::milliseconds FreeDelay{100};
    // The clients of a JACK server that has gone are closed this long after
    // it went. Closing one cancels its notification thread, and one
    // cancelled while it still handles the server's last notices leaves a
    // lock of libjack taken that every later close waits for, for ever.
    static constexpr std::chrono::milliseconds DeadServerDelay{300};
    // The stack's thread looks at the ports now.
    void wake();

    // With mutex() held: whether `rawName` is one of the console's own ports.
    bool isOwnPort(const std::string& rawName) const;

    // With mutex() held; an endpoint is attached for its whole life.
    void attach(RtMidiEndpoint* endpoint);
    void detach(RtMidiEndpoint* endpoint);

private:
    static void onServerGone(void* self);
    static void onPortUnregistered(const void* port, void* self);
    static void onPortRegistered(void* self);
    void run();
    // One look at the stack and its ports; how long until the next one (0:
    // when woken).
    std::chrono::milliseconds step();
    // With mutex() held: everything of a server that has gone is given up.
    void abandonServer();
    bool anyEndpointOpen() const;

    RtMidi::Api m_api;
    std::mutex m_mutex;
    std::unique_ptr<JackMonitor> m_jack;
    std::vector<RtMidiEndpoint*> m_endpoints;
    // The endpoints as the libjack threads see them: no lock there.
    std::array<std::atomic<RtMidiEndpoint*>, 8> m_notified{};
    std::atomic<int> m_notifying{0};
    struct Grave
    {
        std::chrono::steady_clock::time_point due;
        std::function<void()> destroy;
    };
    std::vector<Grave> m_graves;
    bool m_burying = false;
    std::condition_variable_any m_buried;
    std::chrono::steady_clock::time_point m_nextServerAttempt;

    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
};
