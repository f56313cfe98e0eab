// One mixer file taken into a started console in-process: bytes -> read ->
// sanitize -> applySetup, without and with the full refresh that Open sends
// (UpdateControls(1) on the memory port). Painting is not included.
#include "BenchConsole.h"
#include "Mixer.h"
#include "MixerFileCodec.h"


#include <benchmark/benchmark.h>


namespace {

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

void takeFile(BenchConsole& c, const QByteArray& bytes, bool refresh)
{
    MixerFileCodec::ReadResult result = MixerFileCodec::read(bytes);
    MixerFileCodec::sanitize(*result.setup);
    c.form->mixer().applySetup(*result.setup);
    if (refresh)
        c.form->mixer().UpdateControls(MixerAspect::All);
    if (c.midi->messageCount() > 60000)
        c.midi->clearMessages();
}

void BM_ReadApply(benchmark::State& state)
{
    BenchConsole c;
    const QByteArray files[] = {sampleFile(0), sampleFile(1)};
    int n = 0;
    for (auto _ : state)
        takeFile(c, files[n++ & 1], false);
}
BENCHMARK(BM_ReadApply)->Unit(benchmark::kMicrosecond);

void BM_ReadApplyRefresh(benchmark::State& state)
{
    BenchConsole c;
    const QByteArray files[] = {sampleFile(0), sampleFile(1)};
    int n = 0;
    for (auto _ : state)
        takeFile(c, files[n++ & 1], true);
}
BENCHMARK(BM_ReadApplyRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
