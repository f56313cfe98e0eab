#pragma once

#include <RtMidi.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtMidiEndpoint;

// The ALSA sequencer as the console's output and input ports share it
// through RtMidi, and the thread that looks after their ports so that the
// GUI thread never waits for the stack: it notices a port's client going,
// subscribes again when a port of the same name is back, and frees what the
// GUI thread gave up. (JACK has a backend of its own: backends/jack.)
//
// The stack's clients are used under mutex().
class RtMidiStack
{
public:
    // Throws MidiBackendError when the stack is not usable here (no ALSA
    // sequencer device, or an API other than ALSA).
    explicit RtMidiStack(RtMidi::Api api);
    ~RtMidiStack();
    RtMidiStack(const RtMidiStack&) = delete;
    RtMidiStack& operator=(const RtMidiStack&) = delete;

    RtMidi::Api api() const { return m_api; }
    std::string apiName() const { return "ALSA"; }
    std::mutex& mutex() { return m_mutex; }

    // With mutex() held: `destroy` runs on the stack's thread, outside the
    // lock.
    void bury(std::function<void()> destroy);
    // With mutex() held: an RtMidi object of this stack goes without the GUI
    // thread waiting for it (ALSA joins its threads as it closes).
    void retire(std::shared_ptr<RtMidi> object);
    // The stack's thread looks at the ports now.
    void wake();

    // With mutex() held: whether `rawName` is one of the console's own ports.
    bool isOwnPort(const std::string& rawName) const;

    // With mutex() held; an endpoint is attached for its whole life.
    void attach(RtMidiEndpoint* endpoint);
    void detach(RtMidiEndpoint* endpoint);

private:
    void run();
    // One look at the ports; how long until the next one (0: when woken).
    std::chrono::milliseconds step();
    bool anyEndpointOpen() const;

    RtMidi::Api m_api;
    std::mutex m_mutex;
    std::vector<RtMidiEndpoint*> m_endpoints;
    std::vector<std::function<void()>> m_graves;

    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
};
