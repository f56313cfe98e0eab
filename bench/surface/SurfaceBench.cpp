#include "ControllerSurface.h"
#include "FeedbackSink.h"
#include "MidiSink.h"
#include "Mixer.h"


#include <benchmark/benchmark.h>

#include <vector>

namespace {

class NullSink : public MidiSink
{
public:
    QString sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return {}; }
};

class CountingFeedback : public FeedbackSink
{
public:
    void sendFeedback(std::uint32_t) override { ++sent; }
    long sent = 0;
};

std::uint32_t cc(int channel, int number, int value)
{
    return std::uint32_t(0xB0 | channel) | std::uint32_t(number << 8) | std::uint32_t(value << 16);
}

// A burst of `range(0)` values on one bound fader (a sweep), as one drain of
// the controller input hands it over; with `range(1)` all sixteen faders are
// bound and grouped, so every move also paces feedback for fifteen others.
void BM_SweepBurst(benchmark::State& state)
{
    NullSink synth;
    Mixer mixer(synth);
    mixer.ResetValuesToDefault(MixerAspect::All);
    ControllerSurface surface(mixer);
    CountingFeedback feedback;
    surface.setFeedbackSink(&feedback);
    const bool grouped = state.range(1) != 0;
    for (int s = 0; s < (grouped ? StripCount : 1); ++s) {
        surface.bind({QStringLiteral("Fader %1").arg(s + 1),
                      {ControlMessage::Kind::ControlChange, 0, std::uint8_t(20 + s)},
                      TakeoverMode::Jump});
        if (grouped)
            mixer.setGroup(s, 1);
    }
    std::vector<std::uint32_t> burst;
    for (int i = 0; i < state.range(0); ++i)
        burst.push_back(cc(0, 20, i % 127));
    int round = 0;
    for (auto _ : state) {
        burst.back() = cc(0, 20, ++round % 2 ? 10 : 100);
        surface.receive(burst);
        benchmark::DoNotOptimize(mixer.fader(0).position);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["feedback"] = double(feedback.sent);
}
BENCHMARK(BM_SweepBurst)->Args({1, 0})->Args({50, 0})->Args({500, 0})->Args({500, 1});

} // namespace
