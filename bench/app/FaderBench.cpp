// One fader move handled end to end in-process (model, message, display,
// status line; painting excluded) and one group move of 16 members.
#include "FaderSection.h"
#include "GroupSection.h"
#include "MemoryMidiBackend.h"
#include "TForm1.h"
#include "TQXSlider.h"
#include "UpDownControl.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Console
{
    QTemporaryDir dir;
    MemoryMidiBackend* midi = nullptr;
    std::unique_ptr<TForm1> form;

    Console()
    {
        auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Bench Synth"}, 1 << 16);
        midi = backend.get();
        ConsoleOptions o;
        o.backend = std::move(backend);
        o.settingsFile = dir.filePath("Tarnovelle.conf");
        o.splash = false;
        o.warn = [](const QString&, const QString&) {};
        form = std::make_unique<TForm1>(std::move(o));
        form->FormCreate();
    }
};

void BM_FaderMove(benchmark::State& state)
{
    Console c;
    TQXSlider* f = c.form->faders()->fader(2);
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 127;
        f->setValue(v); // reports like a user's move
        if (c.midi->messageCount() > 60000)
            c.midi->clearMessages();
    }
}
BENCHMARK(BM_FaderMove);

void BM_GroupMove16(benchmark::State& state)
{
    Console c;
    for (int s = 0; s < StripCount; ++s)
        c.form->groups()->selector(s)->stepUp(); // all strips in group 1
    TQXSlider* f = c.form->faders()->fader(0);
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 127;
        f->setValue(v);
        if (c.midi->messageCount() > 60000)
            c.midi->clearMessages();
    }
}
BENCHMARK(BM_GroupMove16);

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
