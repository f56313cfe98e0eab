// A fader move to the level change in the JACK audio, in periods: the
// console's path (Mixer -> TMidiOutput -> the built-in synth's port ->
// SynthEngine playing into JACK) beside the plain library with its own JACK
// audio driver taking the same control change. Both hold an organ note on
// channel 1; each move swings the fader between 100 and 30 (about 21 dB)
// and counts the periods until the meter's level crossed half way.
#include "JackAudioMeter.h"
#include "JackServer.h"
#include "JoinedMidiBackend.h"
#include "MidiSink.h"
#include "Mixer.h"
#include "SynthEngine.h"
#include "SynthMidiBackend.h"
#include "TMidiOutput.h"
#include "backends/null/NullMidiBackend.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Set by main once the JACK server has started, and read by each benchmark to wire the synth's
// outputs to its meter.
JackServer* server = nullptr;

// Lets the Mixer drive a TMidiOutput; it always reports success with an empty QString.
class OutputSink : public MidiSink
{
public:
    explicit OutputSink(TMidiOutput& output) : m_output(output) {}
    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        m_output.SendShortMessage(status, data1, data2);
        return {};
    }

private:
    TMidiOutput& m_output;
};

// Polls done every 500 µs and returns false if it is still unmet after timeoutMs.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// Swings the level with `move(value)` and measures in periods.
void measure(benchmark::State& state, JackAudioMeter& meter, const std::function<void(int)>& move)
{
    // At 256 frames and 48 kHz this is about 5.33 ms, so periodsFor(0.15) is ceil(28.1) = 29
    // periods and periodsFor(0.05) is ceil(9.4) = 10.
    const double periodSeconds = double(meter.periodFrames()) / meter.sampleRate();
    const auto periodsFor = [&](double s) { return std::uint32_t(std::ceil(s / periodSeconds)); };
    // Waits about 150 ms of audio so the previous move has finished before the next reference
    // level is read. A timeout is ignored here.
    const auto settle = [&] {
        const std::uint32_t mark = meter.periods();
        return waitFor([&] { return meter.periods() > mark + periodsFor(0.15); });
    };
    // Starts at 100 so the first timed move goes down to 30.
    move(100);
    settle();
    double total = 0;
    int target = 30;
    for (auto _ : state) {
        const std::uint32_t before = meter.periods();
        // The reference is the level over the last 0.05 s before the move.
        const double level = meter.level(before - periodsFor(0.05), before);
        // Periods are counted from before the move is sent, so the send's own latency is included.
        const std::uint32_t mark = meter.periods();
        move(target);
        // Half way: 10 dB from where it was, in the direction of the move.
        const double goal = target == 30 ? level - 10.0 : level + 10.0;
        // ~0u means no period crossed the goal.
        std::uint32_t at = ~0u;
        waitFor([&] {
            // Each poll rescans every finished period since mark and checks the level of each one
            // alone.
            for (std::uint32_t i = mark, end = meter.periods(); i < end; ++i) {
                const double l = meter.level(i, i + 1);
                if (target == 30 ? l < goal : l > goal) {
                    at = i;
                    return true;
                }
            }
            return false;
        });
        // No crossing within waitFor's 10 s ends the run.
        if (at == ~0u) {
            state.SkipWithError("the level did not change");
            return;
        }
        // For example, a crossing in period mark + 3 counts 3 periods, reported as about 16 ms.
        const double periods = double(at - mark);
        total += periods;
        state.SetIterationTime(periods * periodSeconds);
        target = target == 30 ? 100 : 30;
        settle();
    }
    // kAvgIterations divides the total by the iteration count, giving the mean periods per move.
    state.counters["periods"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["period_frames"] = meter.periodFrames();
}

void ConsoleFaderToAudio(benchmark::State& state)
{
    SynthOptions options;
    options.soundFont = Font;
    options.audioDriver = "jack";
    options.jackClientName = "bench-console-synth";
    // Shared because SynthMidiBackend holds the engine while this function waits on it.
    auto engine = std::make_shared<SynthEngine>(options);
    TMidiOutput output(std::make_unique<JoinedMidiBackend>(
        std::make_unique<NullMidiBackend>("no stack"), std::make_unique<SynthMidiBackend>(engine)));
    output.setProductName(QString::fromLatin1(SynthEngine::Name));
    output.OpenDevice();
    // Skips if the engine is not ready in 30 s or runs on a driver other than jack.
    if (!engine->waitUntilReady(std::chrono::seconds(30)) || engine->audioDriver() != "jack") {
        state.SkipWithError("the built-in synth has no JACK audio");
        return;
    }
    JackAudioMeter meter(QStringLiteral("bench-meter-console"));
    // Each synth has its own meter client, so the level is read from that synth alone.
    server->connectPorts("bench-console-synth:left", "bench-meter-console:left");
    server->connectPorts("bench-console-synth:right", "bench-meter-console:right");
    OutputSink sink(output);
    Mixer mixer(sink);
    mixer.ResetValuesToDefault(MixerAspect::All);
    output.SendShortMessage(0xC0, 19, 0); // church organ: a level that holds
    // Middle C on channel 1 at velocity 100, held for the whole measurement and released after it.
    output.SendShortMessage(0x90, 60, 100);
    measure(state, meter, [&mixer](int value) { mixer.moveFader(0, value); });
    output.SendShortMessage(0x80, 60, 0);
    output.CloseDevice();
}
// The reported time is the period count converted to seconds, not the wall time spent polling.
BENCHMARK(ConsoleFaderToAudio)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void PlainFaderToAudio(benchmark::State& state)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.device-id", 16);
    fluid_settings_setstr(settings, "synth.midi-bank-select", "gs");
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(settings, "audio.driver", "jack");
    fluid_settings_setstr(settings, "audio.jack.id", "bench-plain-synth");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, Font, 1);
    // Starts JACK audio pulled from synth. Null means JACK was unavailable, but synth and settings
    // are still freed below.
    fluid_audio_driver_t* audio = new_fluid_audio_driver(settings, synth);
    if (!audio) {
        state.SkipWithError("no JACK audio");
    } else {
        JackAudioMeter meter(QStringLiteral("bench-meter-plain"));
        server->connectPorts("bench-plain-synth:left", "bench-meter-plain:left");
        server->connectPorts("bench-plain-synth:right", "bench-meter-plain:right");
        fluid_synth_program_change(synth, 0, 19);
        fluid_synth_noteon(synth, 0, 60, 100);
        // Controller 7 on channel 1 is the MIDI channel volume.
        measure(state, meter, [synth](int value) { fluid_synth_cc(synth, 0, 7, value); });
        // The driver is deleted before the synth it renders from.
        delete_fluid_audio_driver(audio);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}
BENCHMARK(PlainFaderToAudio)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    JackServer::Options options;
    // 256-frame periods are the unit that every result is measured in.
    options.periodFrames = 256;
    JackServer jack(options);
    // Without a server, no benchmark runs and the program exits with 1.
    if (!jack.start()) {
        std::fprintf(stderr, "no JACK server: %s\n", qPrintable(jack.errorText()));
        return 1;
    }
    server = &jack;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
