/*
 * Starts a TForm1 the way the program does, on an in-memory MIDI port, with its settings file kept
 * inside the temporary directory dir.
 */
#include "BenchConsole.h"

BenchConsole::BenchConsole(bool show)
{
    auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Bench Synth"}, 1 << 16);
    // The pointer is taken before the move, because backend is empty afterwards.
    midi = backend.get();
    ConsoleOptions options;
    options.backend = std::move(backend);
    options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
    options.splash = false;
    options.warn = [](const QString&, const QString&) {};
    options.registerFiletype = [](bool) { return QString(); };
    form = std::make_unique<TForm1>(std::move(options));
    form->FormCreate();
    if (show)
        form->show();
}

void BenchConsole::drain()
{
    if (midi->messageCount() > 30000)
        midi->clearMessages();
}
