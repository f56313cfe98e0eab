#pragma once

#include <functional>
#include <string>

// What a backend says about an open port while it runs: the port (or the
// whole MIDI server) has gone, or it is back and connected again; and, from
// a backend whose open() only asks (MidiBackend::answersLater), whether the
// open succeeded or failed (the port is closed again then). The text is for
// the user.
struct MidiPortEvent
{
    enum class Kind { Lost, Restored, Opened, OpenFailed };
    Kind kind = Kind::Lost;
    std::string text;
};

// Called on any thread, at most once per change; it must only hand the event
// on (to the GUI thread, say).
using MidiPortListener = std::function<void(const MidiPortEvent&)>;
