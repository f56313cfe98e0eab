// 16 channels, 8 held notes each, 10 s of audio at 48 kHz in 256-frame
// periods: once through the console's output (TMidiOutput -> the built-in
// synth's port -> SynthEngine) and once on the plain library with the same
// font and settings. Both render on the calling thread with no audio driver,
// so the CPU time is the synthesis and what the console adds to it.
#include "JoinedMidiBackend.h"
#include "SynthEngine.h"
#include "SynthMidiBackend.h"
#include "TMidiOutput.h"
#include "backends/null/NullMidiBackend.h"


#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <array>
#include <chrono>
#include <vector>

namespace {

constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double Rate = 48000.0;
constexpr int Period = 256;
constexpr int Seconds = 10;
constexpr int Channels = 16;
constexpr int NotesPerChannel = 8;

// The settings the console's engine uses.
fluid_settings_t* plainSettings()
{
    fluid_settings_t* s = new_fluid_settings();
    fluid_settings_setint(s, "synth.device-id", 16);
    fluid_settings_setstr(s, "synth.midi-bank-select", "gs");
    fluid_settings_setint(s, "synth.audio-groups", 1);
    fluid_settings_setint(s, "synth.audio-channels", 1);
    fluid_settings_setint(s, "synth.effects-groups", 1);
    fluid_settings_setnum(s, "synth.sample-rate", Rate);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    return s;
}

template <typename Render>
void renderLoad(benchmark::State& state, Render render)
{
    std::array<std::vector<float>, 2> out{std::vector<float>(Period), std::vector<float>(Period)};
    std::array<float*, 2> buffers{out[0].data(), out[1].data()};
    for (int done = 0; done < int(Rate) * Seconds; done += Period) {
        std::fill(out[0].begin(), out[0].end(), 0.0f);
        std::fill(out[1].begin(), out[1].end(), 0.0f);
        if (render(Period, buffers.data()) != 0) {
            state.SkipWithError("render failed");
            return;
        }
    }
}

void PlainLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fluid_settings_t* settings = plainSettings();
        fluid_synth_t* synth = new_fluid_synth(settings);
        fluid_synth_sfload(synth, Font, 1);
        state.ResumeTiming();
        for (int c = 0; c < Channels; ++c)
            for (int n = 0; n < NotesPerChannel; ++n)
                fluid_synth_noteon(synth, c, 48 + 3 * n, 100);
        renderLoad(state, [synth](int frames, float** out) {
            return fluid_synth_process(synth, frames, 0, nullptr, 2, out);
        });
        state.PauseTiming();
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        state.ResumeTiming();
    }
    state.counters["audio_s"] = Seconds;
}
BENCHMARK(PlainLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

void ConsoleBuiltInSynth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SynthOptions options;
        options.soundFont = Font;
        options.audioDriver = "none";
        options.sampleRate = Rate;
        auto engine = std::make_shared<SynthEngine>(options);
        TMidiOutput output(std::make_unique<JoinedMidiBackend>(
            std::make_unique<NullMidiBackend>("no stack"), std::make_unique<SynthMidiBackend>(engine)));
        output.setProductName(QString::fromLatin1(SynthEngine::Name));
        output.OpenDevice();
        engine->waitUntilReady(std::chrono::seconds(30));
        state.ResumeTiming();
        for (int c = 0; c < Channels; ++c)
            for (int n = 0; n < NotesPerChannel; ++n)
                output.SendShortMessage(std::uint8_t(0x90 | c), std::uint8_t(48 + 3 * n), 100);
        renderLoad(state, [&engine](int frames, float** out) {
            return engine->render(frames, 0, nullptr, 2, out);
        });
        state.PauseTiming();
        output.CloseDevice();
        state.ResumeTiming();
    }
    state.counters["audio_s"] = Seconds;
}
BENCHMARK(ConsoleBuiltInSynth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's set-up on its own thread with the font the console takes by
// default (the largest GM font installed comes first): how long sends wait
// before they sound. The GUI thread never waits for it.
void StartWithDefaultFont(benchmark::State& state)
{
    for (auto _ : state) {
        SynthOptions options;
        options.audioDriver = "none";
        SynthEngine engine(options);
        const auto start = std::chrono::steady_clock::now();
        engine.start();
        engine.waitUntilReady(std::chrono::seconds(60));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetLabel(engine.soundFont());
    }
}
BENCHMARK(StartWithDefaultFont)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
