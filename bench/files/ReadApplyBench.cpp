// One mixer file taken into a started console in-process: bytes -> read ->
// sanitize -> applySetup, without and with the full refresh that Open sends
// (UpdateControls(1) on the memory port). Painting is not included.
#include "MemoryMidiBackend.h"
#include "MixerFileCodec.h"
#include "TForm1.h"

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

// Two setups that differ in every strip, so each apply moves every control.
QByteArray sampleFile(int variant)
{
    MixerSetup setup = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s) {
        StripSettings& r = setup.Strips[std::size_t(s)];
        r.FaderValue = 20 + 40 * variant + s;
        r.PanValue = 10 + 50 * variant + s;
        for (int row = 1; row <= KnobRows; ++row)
            r.knobValue(row) = 5 + 30 * variant + row;
        setup.stripNames[std::size_t(s)] = variant ? QStringLiteral("DRUMS") : QStringLiteral("BASS");
        setup.ChannelLabels[std::size_t(s)] = QStringLiteral("Channel label of thirty chars.");
    }
    return MixerFileCodec::write(setup);
}

void takeFile(Console& c, const QByteArray& bytes, bool refresh)
{
    MixerFileCodec::ReadResult result = MixerFileCodec::read(bytes);
    MixerFileCodec::sanitize(*result.setup);
    c.form->applySetup(*result.setup);
    if (refresh)
        c.form->UpdateControls(1);
    if (c.midi->messageCount() > 60000)
        c.midi->clearMessages();
}

void BM_ReadApply(benchmark::State& state)
{
    Console c;
    const QByteArray files[] = {sampleFile(0), sampleFile(1)};
    int n = 0;
    for (auto _ : state)
        takeFile(c, files[n++ & 1], false);
}
BENCHMARK(BM_ReadApply)->Unit(benchmark::kMicrosecond);

void BM_ReadApplyRefresh(benchmark::State& state)
{
    Console c;
    const QByteArray files[] = {sampleFile(0), sampleFile(1)};
    int n = 0;
    for (auto _ : state)
        takeFile(c, files[n++ & 1], true);
}
BENCHMARK(BM_ReadApplyRefresh)->Unit(benchmark::kMicrosecond);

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
