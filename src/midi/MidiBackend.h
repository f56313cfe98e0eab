#pragma once

#include "MidiPortEvent.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// Error raised by a backend; TMidiOutput turns it into EmidioutputError.
class MidiBackendError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The small interface TMidiOutput drives. One implementation per MIDI stack
// (RtMidi on the ALSA sequencer or on JACK) and an in-memory recorder for
// unit tests. Only the GUI thread calls it.
class MidiBackend
{
public:
    // Index of the console's own virtual output port.
    static constexpr int VirtualPort = -1;

    virtual ~MidiBackend() = default;

    // Human-readable API name ("ALSA", "JACK", "memory").
    virtual std::string apiName() const = 0;
    // Current list of output ports, by stable name.
    virtual std::vector<std::string> portNames() = 0;
    // Opens port `index` (or VirtualPort); throws MidiBackendError on failure.
    virtual void open(int index) = 0;
    // Closes the port after delivering what was already sent.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends one complete message; throws MidiBackendError on failure, also
    // while the open port is away. Must not allocate for short messages,
    // and must not wait for the stack.
    virtual void send(const unsigned char* bytes, std::size_t size) = 0;
    // Told when the open port goes away and comes back; null for nobody.
    virtual void setPortListener(MidiPortListener listener) { (void)listener; }

    // Whether thruSend() works: a backend that cannot take a second sending
    // thread says no, and the console offers no thru over it.
    virtual bool takesThru() const { return false; }
    // One complete message from the input's thread (the thru) while the GUI
    // thread may send at the same time, also while the port opens or
    // closes. Never waits, never allocates; false when it did not leave
    // (closed, away, full).
    virtual bool thruSend(const unsigned char* bytes, std::size_t size) noexcept
    {
        (void)bytes;
        (void)size;
        return false;
    }
    // The same from the song player's thread, a third sender beside the
    // GUI thread and the thru; offered wherever thruSend() is.
    virtual bool playerSend(const unsigned char* bytes, std::size_t size) noexcept
    {
        (void)bytes;
        (void)size;
        return false;
    }
};
