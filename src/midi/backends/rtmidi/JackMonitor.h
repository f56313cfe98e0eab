#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A JACK client of the console's own beside RtMidi's. It owns no ports and
// has no process callback, so it takes no part in the process cycle; it is
// activated only because libjack tells activated clients alone when ports
// come and go. It tells whether the server is still there (once it is gone
// RtMidi's sends vanish without an error), lists and connects ports, and
// reads the server's frame time.
class JackMonitor
{
public:
    // Called on libjack's threads, right after the event; they must only
    // flag it and wake whoever handles it.
    struct Hooks
    {
        void (*serverGone)(void* context) = nullptr;
        // A port went away; `port` is what port() gave for it.
        void (*portUnregistered)(const void* port, void* context) = nullptr;
        void (*portRegistered)(void* context) = nullptr;
        void* context = nullptr;
    };

    JackMonitor(std::string clientName, Hooks hooks);
    // Closes the client, which takes a while if its server has gone.
    ~JackMonitor();
    JackMonitor(const JackMonitor&) = delete;
    JackMonitor& operator=(const JackMonitor&) = delete;

    // Opens and activates a client unless there is one; false when no server
    // accepts it. Does not start a server. A client of a server that has
    // gone must be released first.
    bool connectToServer();
    bool hasClient() const { return m_client != nullptr; }
    bool alive() const noexcept { return m_alive.load(std::memory_order_acquire); }
    // Gives up the client; returns what closes it, to be run where a wait of
    // up to a second does no harm (libjack waits for a server that has gone).
    std::function<void()> releaseClient();

    // Frames per cycle, sample rate and size of a MIDI port buffer of the
    // connected server; 0 without one.
    std::uint32_t periodFrames() const noexcept;
    std::uint32_t sampleRate() const;
    std::size_t midiBufferSize() const;
    // Frame time at the start of the server's current cycle; it moves on by
    // periodFrames() per cycle. Lock-free.
    std::uint32_t lastFrameTime() const noexcept;

    // Full names of the MIDI ports that receive (`inputs`) or send.
    std::vector<std::string> midiPorts(bool inputs) const;
    // Full names of the MIDI ports called `shortName`, of any client.
    std::vector<std::string> portsNamed(const std::string& shortName, bool inputs) const;
    // The port's handle, null when there is none by that name.
    const void* port(const std::string& name) const;
    // Tells one registration of a port from the next one under its name;
    // 0 for none.
    std::uint64_t portIdentity(const std::string& name) const;
    // Asks the server once; whether the two ports are connected afterwards
    // (it refuses while the receiving client is not active yet).
    bool connect(const std::string& source, const std::string& destination);
    bool isConnected(const std::string& source, const std::string& destination) const;

private:
    static void onShutdown(int code, const char* reason, void* self);
    static void onPortRegistration(std::uint32_t port, int registered, void* self);

    std::string m_clientName;
    Hooks m_hooks;
    void* m_client = nullptr;
    std::atomic<bool> m_alive{false};
};
