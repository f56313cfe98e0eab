#pragma once

#include "MidiBackend.h"
#include "MidiInputBackend.h"

#include <memory>

// The output and the input of one MIDI stack, made together so that they
// share it (on JACK they must: see RtMidiStack).
struct MidiBackends
{
    std::unique_ptr<MidiBackend> output;
    std::unique_ptr<MidiInputBackend> input;
    // A hardware controller's input and its feedback output, beside the
    // main ones on the same stack (on JACK, ports of the console's client).
    std::unique_ptr<MidiInputBackend> controllerInput;
    std::unique_ptr<MidiBackend> feedbackOutput;
};
