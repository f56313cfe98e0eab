#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A passive JACK client beside RtMidi's own: it is never activated and owns
// no ports, so it stays out of the process graph. It tells whether the
// server is still there (once it is gone RtMidi's sends vanish without an
// error) and waits for the server to run cycles, which is what moves sent
// messages out of RtMidi's queue.
class JackMonitor
{
public:
    explicit JackMonitor(std::string clientName);
    ~JackMonitor();
    JackMonitor(const JackMonitor&) = delete;
    JackMonitor& operator=(const JackMonitor&) = delete;

    // Connects unless connected to a live server; false when no server
    // accepts the client. Does not start a server.
    bool connectToServer();
    bool alive() const noexcept { return m_alive.load(); }
    // Called on a libjack thread right after the server has gone; it must
    // only flag the loss.
    void setShutdownHandler(void (*handler)(void* context), void* context);

    // Frames per cycle, sample rate and size of a MIDI port buffer of the
    // connected server; 0 when not connected.
    std::uint32_t periodFrames() const;
    std::uint32_t sampleRate() const;
    std::size_t midiBufferSize() const;

    // Blocks until the server has run `cycles` more cycles; gives up when the
    // server goes away or after a few times the time those cycles take.
    // Returns whether the cycles ran.
    bool waitCycles(int cycles);

    // Full names of the MIDI output ports called `shortName`, of any client.
    std::vector<std::string> midiOutputPorts(const std::string& shortName) const;
    bool isConnected(const std::string& source, const std::string& destination) const;
    // Connects the two ports, retrying while the server refuses (it does so
    // while the destination's client has not been activated yet); returns
    // whether they are connected.
    bool connectPorts(const std::string& source, const std::string& destination,
                      std::chrono::milliseconds patience);

private:
    static void onShutdown(int code, const char* reason, void* self);

    std::string m_clientName;
    void* m_client = nullptr;
    std::atomic<bool> m_alive{false};
    void (*m_shutdownHandler)(void*) = nullptr;
    void* m_shutdownContext = nullptr;
};
