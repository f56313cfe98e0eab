#pragma once

#include "MidiBackend.h"
#include "MidiBackends.h"

#include <QString>
#include <memory>

// Picks the MIDI stack from the "midiApi" setting ("auto", "alsa" or "jack";
// anything else means "auto"); the environment variable TARNOVELLE_MIDI_API,
// when set, overrides the setting. "auto" takes the ALSA sequencer when it
// opens, else JACK. Never fails and never returns null: when no stack works
// the backends have no ports and their opens fail cleanly.
MidiBackends createMidiBackends(const QString& apiSetting);
// The output alone.
std::unique_ptr<MidiBackend> createMidiBackend(const QString& apiSetting);
