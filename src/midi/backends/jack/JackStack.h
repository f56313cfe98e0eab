#pragma once

#include "JackMidiRing.h"
#include "MidiInputBackend.h"
#include "MidiPortEvent.h"
#include "SendGate.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <semaphore.h>
#include <string>
#include <thread>
#include <vector>

struct _jack_client;
struct _jack_port;

// The console on JACK: one client ("Tarnovelle") holding the output port
// "Tarnovelle Out", the input port "Tarnovelle In" and the hardware
// controller's two ("Tarnovelle Controller In", "Tarnovelle Controller
// Feedback"), and the stack's thread that makes every call into libjack but
// the real-time ones. The backends are views of it, one per port.
//
// One client, never two: libjack keeps one state per process, and the first
// client that opens after the server went cleans up every other client of
// the process without telling it, so a second client would take the
// console's shutdown notice with it.
//
// Threads:
// - The GUI thread (and whoever else opens, closes, lists) posts what it
//   wants under a mutex the stack's thread holds only for copies, never
//   across a libjack call, and returns at once. An open is answered through
//   the direction's listener (MidiPortEvent::Opened or OpenFailed); a
//   listing gives the last list the stack's thread made (made again on
//   every port registration). Only the very first listing of a new stack
//   waits for it, at most FirstListWait.
// - Sending threads write into a lock-free ring through a SendGate; the
//   process callback empties the ring into the output port and hands what
//   arrives at the input port to its sink, without locks or allocation.
// - libjack's notification thread only flags and wakes the stack's thread.
// - The stack's thread opens and closes the client, registers, connects and
//   unregisters the ports, notices ports (and the server, or only the
//   console's client) going and coming, and connects again by the port's
//   stable name. Anything the process callback reads is given up only after
//   a cycle has begun since it was withdrawn, or with the client deactivated.
class JackStack
{
public:
    // The console's ports. Output and Feedback send, Input and
    // ControllerInput receive.
    enum Direction { Output = 0, Input = 1, ControllerInput = 2, Feedback = 3 };
    static constexpr std::size_t PortCount = 4;
    static constexpr bool sends(Direction direction)
    {
        return direction == Output || direction == Feedback;
    }

    static constexpr const char* ClientName = "Tarnovelle";
    // How long the first listing of a new stack waits for the stack's
    // thread to have made one (a server that does not answer gives none).
    static constexpr std::chrono::milliseconds FirstListWait{2000};
    // How long a receiver that refuses the connection at open (a synth
    // still starting) is asked again before the port counts as lost.
    static constexpr std::chrono::milliseconds ConnectGrace{2000};
    // Bytes of the output ring.
    static constexpr std::size_t RingBytes = 32768;

    JackStack();
    ~JackStack();
    JackStack(const JackStack&) = delete;
    JackStack& operator=(const JackStack&) = delete;

    // Stable names of the ports the direction's port can reach, the
    // console's own left out, as the stack's thread last listed them; the
    // list is kept for open(index).
    std::vector<std::string> portNames(Direction direction);
    // Asks for port `index` of the last list, or the console's own port
    // alone (MidiBackend::VirtualPort), and returns. The listener hears
    // Opened, or OpenFailed with why (the port is closed again by then).
    // Throws MidiBackendError for what is known at once (already open, no
    // such index).
    void open(Direction direction, int index);
    // Returns at once; what was sent leaves first (a few cycles at most).
    void close(Direction direction);
    bool isOpen(Direction direction) const;
    void setListener(Direction direction, MidiPortListener listener);

    // Sending threads: one complete message, or MidiBackendError with why
    // not. Never waits.
    void send(Direction direction, const unsigned char* bytes, std::size_t size, int sender);
    std::size_t maxMessageSize(Direction direction) const
    {
        return outgoing(direction).maxMessage.load(std::memory_order_relaxed);
    }
    // Whether what was sent before this call has left the ring, waiting up
    // to `timeout`; for measurements.
    bool waitUntilSent(Direction direction, std::chrono::milliseconds timeout);

    // An input's sink and options for its next open; set before open().
    void setInputSink(Direction direction, MidiInputSink* sink,
                      const MidiInputBackend::Options& options);
    // After it returns the sink is called no more.
    void stopInput(Direction direction);

    // The JACK name of the console's client, empty without a server.
    std::string clientName() const;

private:
    enum class Want { None, Virtual, Port };

    struct Link
    {
        // Asked for, under m_mutex.
        Want want = Want::None;
        std::string targetName;
        std::string targetRaw;
        unsigned session = 0;
        MidiPortListener listener;
        std::vector<std::string> listed;
        // The stack's thread's own: the request it serves.
        unsigned served = 0;
        Want servedWant = Want::None;
        std::string servedName;
        _jack_port* port = nullptr;
        bool connected = false;
        std::string connectedRaw;
        std::uint64_t targetUuid = 0;
        std::optional<std::chrono::steady_clock::time_point> graceUntil;
        bool lostTold = false;
        // What the process callback uses; null while it must not.
        std::atomic<_jack_port*> live{nullptr};
        // The port it is connected to, as libjack's notification thread
        // compares it, and whether that thread saw it go.
        std::atomic<const _jack_port*> watched{nullptr};
        std::atomic<bool> watchedGone{false};
    };

    // An output port's send path.
    struct Outgoing
    {
        SendGate gate;
        JackMidiRing ring{RingBytes};
        std::atomic<std::size_t> maxMessage{0};
        std::atomic<bool> open{false};
        // The process callback takes records that start before this; the
        // rest waits (a port being closed or connected to another receiver).
        std::atomic<std::uint64_t> holdFrom{0};
        std::mutex refusalMutex;
        std::string refusal;
        std::atomic<std::uint64_t> drainWanted{0};
    };

    // An input port's delivery.
    struct Incoming
    {
        std::atomic<MidiInputSink*> sink{nullptr};
        std::atomic<bool> busy{false};
        std::atomic<bool> sysex{false};
    };

    // libjack's threads may be cancelled anywhere in these (its close does),
    // so they take no lock and are not noexcept (the cancellation unwinds).
    static int process(std::uint32_t frames, void* self);
    static void onShutdown(int code, const char* reason, void* self);
    static void awaitThreadEnd(int threadId);
    static void onPortRegistration(std::uint32_t port, int registered, void* self);
    void processOutput(Outgoing& out, _jack_port* port, std::uint32_t frames) noexcept;
    static void processInput(Incoming& in, _jack_port* port, std::uint32_t frames) noexcept;
    Outgoing& outgoing(Direction direction) { return m_outgoing[direction == Output ? 0 : 1]; }
    const Outgoing& outgoing(Direction direction) const
    {
        return m_outgoing[direction == Output ? 0 : 1];
    }
    Incoming& incoming(Direction direction) { return m_incoming[direction == Input ? 0 : 1]; }

    void run();
    // One pass over everything; how long until the next one is due (0: when
    // woken).
    std::chrono::milliseconds step();
    bool connectClient();
    void closeClient();
    void refreshLists();
    std::chrono::milliseconds serve(Direction direction);
    void withdraw(Direction direction);
    bool registerPort(Direction direction, std::string& error);
    bool connectTarget(Direction direction, const std::string& raw);
    std::string findTarget(Direction direction) const;
    void waitForCycle();
    void waitForDrain(Direction direction, std::uint64_t position);
    void closeGate(Direction direction, const std::string& text);
    void openGate(Direction direction, const std::string& lostText);
    void tellLost(Direction direction, const std::string& text);
    void tellRestored(Direction direction);
    void answer(Direction direction, unsigned session, std::string error);
    std::string kindText(Direction direction) const;
    // The name the stack's thread shows for the port it serves.
    std::string shownName(Direction direction) const;
    [[noreturn]] void refuseSend(Direction direction, std::size_t size);
    void wake();

    mutable std::mutex m_mutex;
    // The first listing is made.
    std::condition_variable m_listed;
    bool m_stopping = false;
    // Wakes the stack's thread; posted from any thread, libjack's included.
    sem_t m_wakeSignal;
    std::array<Link, PortCount> m_links;
    // Listings asked for and made, under m_mutex: a listing asked for
    // brings a server that has gone back (where one runs again).
    unsigned m_listsAsked = 0;
    unsigned m_listsMade = 0;
    // What an output can reach, and what an input can hear.
    std::array<std::vector<std::string>, 2> m_lists;
    std::string m_clientName;

    // The stack's thread's own.
    _jack_client* m_client = nullptr;
    std::chrono::steady_clock::time_point m_nextServerAttempt;
    bool m_serverLostTold = false;

    // Shared with libjack's threads.
    std::atomic<bool> m_alive{false};
    std::atomic<bool> m_shutdown{false};
    // The shutdown callback has done all it does.
    std::atomic<bool> m_shutdownTold{false};
    // The kernel id of the libjack thread that ran the shutdown callback.
    std::atomic<int> m_shutdownThread{0};

    // The send paths of Output and Feedback; the deliveries of Input and
    // ControllerInput.
    std::array<Outgoing, 2> m_outgoing;
    std::array<Incoming, 2> m_incoming;

    // Hand-overs from the process callback to the stack's thread.
    sem_t m_cycleSignal;
    std::atomic<unsigned> m_cycleWanted{0};
    std::atomic<unsigned> m_cyclesBegun{0};
    sem_t m_drainSignal;

    std::thread m_thread;
};
