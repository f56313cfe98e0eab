// How far each tick of the thread timer starts from its schedule, on the
// real clock and an idle event loop, at Interval 1 (a tick every 10 ms) and
// Interval 100; and what one oscillator tick costs with all sixteen strips
// on.
//
// The schedule of tick n is max(start of tick n-1 + Interval, end of tick
// n-1 + 10 ms), both seen from the handler on the GUI thread, so the error
// includes the worker's wake-up and the hand-over to the GUI thread. The
// counters give the error's median, 99th percentile and maximum in
// microseconds.

#include "MemoryMidiBackend.h"
#include "MidiOutputSink.h"
#include "Mixer.h"
#include "TMidiOutput.h"
#include "TThreadTimer.h"

#include <QEventLoop>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Arguments: Interval in ms, number of ticks.
void TickTimingError(benchmark::State& state)
{
    const int interval = int(state.range(0));
    const int ticks = int(state.range(1));
    std::vector<double> errorsUs;
    for (auto _ : state) {
        TThreadTimer timer;
        timer.setInterval(interval);
        timer.setThreadPriority(TThreadPriority::TimeCritical);
        QEventLoop loop;
        std::vector<Clock::time_point> starts;
        std::vector<Clock::time_point> ends;
        starts.reserve(std::size_t(ticks));
        ends.reserve(std::size_t(ticks));
        QObject::connect(&timer, &TThreadTimer::OnTimer, [&] {
            starts.push_back(Clock::now());
            if (int(starts.size()) == ticks) {
                timer.setEnabled(false);
                loop.quit();
            }
            ends.push_back(Clock::now());
        });
        timer.setEnabled(true);
        loop.exec();
        for (std::size_t n = 1; n < starts.size(); ++n) {
            const Clock::time_point due =
                std::max(starts[n - 1] + std::chrono::milliseconds(interval),
                         ends[n - 1] + std::chrono::milliseconds(10));
            errorsUs.push_back(std::chrono::duration<double, std::micro>(starts[n] - due).count());
        }
    }
    state.counters["p50_us"] = percentile(errorsUs, 0.50);
    state.counters["p99_us"] = percentile(errorsUs, 0.99);
    state.counters["max_us"] = percentile(errorsUs, 1.0);
    state.counters["min_us"] = percentile(errorsUs, 0.0);
    state.counters["ticks"] = double(errorsUs.size());
}
BENCHMARK(TickTimingError)
    ->ArgNames({"interval", "ticks"})
    ->Args({1, 1000})
    ->Args({100, 200})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// One tick of the window's timer with all sixteen oscillators on: the
// Mixer's tick through the console's MIDI output on the in-memory port.
// Argument: OscInterval; 1 sends sixteen messages every tick, 50 only
// counts (the usual tick).
void OscillatorTick16(benchmark::State& state)
{
    auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Bench"}, 1 << 20);
    MemoryMidiBackend& memory = *backend;
    TMidiOutput output(std::move(backend));
    output.setDeviceID(0);
    output.OpenDevice();
    MidiOutputSink sink(output);
    Mixer mixer(sink);
    mixer.ResetValuesToDefault(MixerAspect::All);
    for (int s = 0; s < StripCount; ++s) {
        mixer.setOscSettings(s, {std::int32_t(state.range(0)), 1, 0, 126});
        mixer.switchOscillator(s, true);
    }
    std::int64_t sent = 0;
    for (auto _ : state) {
        sent += mixer.oscillatorTick();
        if (memory.messageCount() > (1u << 19)) {
            state.PauseTiming();
            memory.clearMessages();
            state.ResumeTiming();
        }
    }
    state.counters["messages/tick"] = double(sent) / double(state.iterations());
}
BENCHMARK(OscillatorTick16)->ArgName("OscInterval")->Arg(1)->Arg(50)->Unit(benchmark::kNanosecond);

} // namespace
