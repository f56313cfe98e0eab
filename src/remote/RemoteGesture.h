#pragma once

// One gesture a remote page asks for, checked and in range: the strip (or
// knob number 0..63 for a knob) and the new value (0/1 for mute and solo).
struct RemoteGesture
{
    enum class Kind { Fader, Knob, Pan, Mute, Solo };

    Kind kind = Kind::Fader;
    int index = 0;
    int value = 0;

    friend bool operator==(const RemoteGesture&, const RemoteGesture&) = default;
};
