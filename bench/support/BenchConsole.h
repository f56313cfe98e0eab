#pragma once

#include "MemoryMidiBackend.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <memory>

// A console started as the program does (no splash wait), on an in-memory
// MIDI port with room for many messages and its own settings file.
struct BenchConsole
{
    explicit BenchConsole(bool show = false);

    // Drops what was recorded now and then, so the recorder's storage never
    // grows inside a timed loop.
    void drain();

    QTemporaryDir dir;
    MemoryMidiBackend* midi = nullptr;
    std::unique_ptr<TForm1> form;
};
