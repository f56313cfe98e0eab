#pragma once

#include "MidiBackend.h"
#include "MidiInputSink.h"
#include "MidiPortEvent.h"

#include <cstddef>
#include <string>
#include <vector>

// The interface TMidiInput drives: the input ports of one MIDI stack (RtMidi
// on the ALSA sequencer or JACK), or an injector for unit tests.
class MidiInputBackend
{
public:
    struct Options
    {
        // Receive system-exclusive messages; when false the stack drops them.
        bool sysex = false;
        // Size and number of the stack's receive buffers for them, where the
        // stack has such buffers.
        std::size_t sysexBufferSize = 0;
        unsigned sysexBufferCount = 0;
    };

    virtual ~MidiInputBackend() = default;

    virtual std::string apiName() const = 0;
    // Current list of input ports (the sources other programs offer), by
    // stable name.
    virtual std::vector<std::string> portNames() = 0;
    // Opens port `index` of the last list, or MidiBackend::VirtualPort for
    // the console's own input port "Tarnovelle In" that other programs
    // connect to; from then until close() returns,
    // what arrives goes to `sink`. Throws MidiBackendError on failure.
    // Where answersLater() holds after it returned, the listener hears
    // MidiPortEvent::Opened or OpenFailed (see MidiBackend::open).
    virtual void open(int index, MidiInputSink& sink, const Options& options) = 0;
    virtual bool answersLater() const { return false; }
    // After it returns the sink is called no more.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Told when the open port goes away and comes back; null for nobody.
    virtual void setPortListener(MidiPortListener listener) { (void)listener; }
};
