#pragma once

#include "MidiBackend.h"
#include "MidiInputBackend.h"
#include "SynthOptions.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LcdFonts;

// How the console is put together: the real program takes the defaults;
// tests inject a backend, a settings file and a warning sink.
struct ConsoleOptions
{
    // Null: chosen from the "midiApi" setting and TARNOVELLE_MIDI_API.
    std::unique_ptr<MidiBackend> backend;
    // The built-in synth's set-up; none: from the settings "soundFont" and
    // "audioDriver". Beside an injected backend the built-in synth is offered
    // only when this is set (tests render offline with audio "none").
    std::optional<SynthOptions> synth;
    // The input beside an injected backend; null: no input ports.
    std::unique_ptr<MidiInputBackend> inputBackend;
    // The hardware controller's input and feedback beside an injected
    // backend; null: no such ports.
    std::unique_ptr<MidiInputBackend> controllerInputBackend;
    std::unique_ptr<MidiBackend> feedbackBackend;
    // Empty: the per-user settings store.
    QString settingsFile;
    // Show the splash and wait for its timer before the start-up work.
    bool splash = true;
    // Null: a message box with the exclamation icon.
    std::function<void(const QString& caption, const QString& text)> warn;
    // The LCD faces the program entry added; the close removes them.
    LcdFonts* fonts = nullptr;
    // Null: the desktop's file-type registration for this user. Tests put
    // a recorder here so no console they start touches a data folder.
    std::function<QString(bool registerType)> registerFiletype;
};
