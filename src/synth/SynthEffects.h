#pragma once

// The engine's reverb, in FluidSynth's units: room size, damping, width and
// level (0..1 but width 0..100).
struct SynthReverb
{
    double roomSize = 0.2;
    double damping = 0.0;
    double width = 0.5;
    double level = 0.9;
};

// The engine's chorus: voices (0..99), level (0..10), speed in Hz (0.1..5),
// depth in ms and the waveform.
struct SynthChorus
{
    enum class Wave { Sine = 0, Triangle = 1 };
    int voices = 3;
    double level = 2.0;
    double speed = 0.3;
    double depth = 8.0;
    Wave wave = Wave::Sine;
};
