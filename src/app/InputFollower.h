#pragma once

#include "MixerAspect.h"

#include <QObject>

class Mixer;
class MidiThru;
class TMidiInput;

// Joins the input to the Mixer on the GUI thread: the channel messages that
// arrived (the thru has already passed them on) move the strips, all that
// waits at each wake-up at once; the mutes the Mixer holds are handed to the
// thru; a loop the thru found is said once on the status line.
class InputFollower : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* LoopText =
        "MIDI loop: the output comes back to the input; what loops is not passed on";

    InputFollower(TMidiInput& input, MidiThru& thru, Mixer& mixer, QObject* parent = nullptr);

    // Every channel's held controllers from the Mixer, now.
    void holdMutedLevels();
    // Takes and follows everything that waits in the input's queue.
    void drain();

private:
    void mixerChanged(int strip, MixerAspect aspect);

    TMidiInput& m_input;
    MidiThru& m_thru;
    Mixer& m_mixer;
    int m_loopsSaid = 0;
};
