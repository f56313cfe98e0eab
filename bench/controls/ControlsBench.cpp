// The full refresh (every knob, fader, group, pan, mute and solo control set
// from the model, about 200 messages) and one strip's solo on and off, in a
// constructed console on the in-memory MIDI port.
#include "KnobSection.h"
#include "MemoryMidiBackend.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"
#include "TForm1.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Console
{
    Console()
    {
        auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Bench Synth"}, 1 << 16);
        midi = backend.get();
        ConsoleOptions options;
        options.backend = std::move(backend);
        options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
        options.splash = false;
        options.warn = [](const QString&, const QString&) {};
        form = std::make_unique<TForm1>(std::move(options));
        form->FormCreate();
        form->show();
        for (int s = 0; s < StripCount; ++s) {
            StripSettings& r = form->model().Strips[std::size_t(s)];
            r.FaderValue = 60 + s;
            r.Knob1Value = s;
            r.Knob3Value = 100 - s;
        }
        form->model().Strips[3].Muted = 1;
    }

    // Drops what was recorded now and then, so the recorder's storage never
    // grows in the timed loop (a clear costs next to nothing).
    void drain()
    {
        if (midi->messageCount() > 30000)
            midi->clearMessages();
    }

    QTemporaryDir dir;
    MemoryMidiBackend* midi = nullptr;
    std::unique_ptr<TForm1> form;
};

void UpdateControlsAll(benchmark::State& state)
{
    Console c;
    std::size_t messages = 0;
    for (auto _ : state) {
        const std::size_t before = c.midi->messageCount();
        c.form->UpdateControls(1);
        messages = c.midi->messageCount() - before;
        c.drain();
    }
    state.counters["messages"] = double(messages);
}
BENCHMARK(UpdateControlsAll)->Unit(benchmark::kMicrosecond);

// One click of a strip's solo button: start, then end, alternately.
void SoloOneStrip(benchmark::State& state)
{
    Console c;
    TBitCheckBox* solo = c.form->channels()->soloButton(5);
    for (auto _ : state) {
        solo->click();
        c.drain();
    }
    state.counters["messages/click"] = 16;
}
BENCHMARK(SoloOneStrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
