#pragma once

#include <string>

// How the built-in synth is set up. The defaults are what the console uses.
struct SynthOptions
{
    // A sound font's path; empty: the first GS/GM font found on the system.
    std::string soundFont;
    // "auto" (the desktop's sound server, JACK when the MIDI stack is JACK,
    // else ALSA), a FluidSynth driver name ("pipewire", "pulseaudio", "jack",
    // "alsa", ...), or "none" for no audio at all (offline rendering).
    std::string audioDriver = "auto";
    // The MIDI stack in use ("JACK", "ALSA", ...): "auto" prefers JACK audio
    // beside JACK MIDI.
    std::string midiStack;
    // Stereo buffers the synth renders into: 1 for the audio device, 16 to
    // give each MIDI channel its own (channel n into group n).
    int audioGroups = 1;
    // Used when no audio driver dictates it.
    double sampleRate = 48000.0;
    // The name of the JACK client, when the audio goes to JACK.
    std::string jackClientName = "Tarnovelle Synth";
};
