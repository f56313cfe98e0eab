/*
 * Times reading a mixer file and correcting its values, and writing one, on a setup built once
 * outside the timed loop. The write benchmark reads the sample bytes back first, so it encodes
 * what the reader produced. Both report bytes processed, so their rates compare directly.
 */
#include "MixerFileCodec.h"

#include <benchmark/benchmark.h>

namespace {

// A full setup with every text field filled, so the reader does all its work.
QByteArray sampleFile()
{
    MixerSetup setup = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s) {
        setup.stripNames[s] = QStringLiteral("DRUMS");
        setup.ChannelLabels[s] = QStringLiteral("Channel label of thirty chars.");
        setup.Strips[s].FaderValue = 100 + s;
    }
    return MixerFileCodec::write(setup);
}

void readAndSanitize(benchmark::State& state)
{
    const QByteArray bytes = sampleFile();
    for (auto _ : state) {
        MixerFileCodec::ReadResult result = MixerFileCodec::read(bytes);
        // The return value is kept only so the work is not optimised away.
        int corrected = MixerFileCodec::sanitize(*result.setup);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(corrected);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(readAndSanitize);

void write(benchmark::State& state)
{
    const MixerSetup setup = *MixerFileCodec::read(sampleFile()).setup;
    for (auto _ : state) {
        QByteArray bytes = MixerFileCodec::write(setup);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts the fixed file size per write rather than the length of each result.
    state.SetBytesProcessed(state.iterations() * MixerFileCodec::FileSize);
}
BENCHMARK(write);

} // namespace
