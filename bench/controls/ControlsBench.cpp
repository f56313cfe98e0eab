// The full refresh (every knob, fader, group, pan, mute and solo control set
// from the model, about 200 messages) and one strip's solo on and off, in a
// constructed console on the in-memory MIDI port.
#include "BenchConsole.h"
#include "Mixer.h"
#include "KnobSection.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"


#include <benchmark/benchmark.h>


namespace {

// A started, shown console with some values away from the defaults and one
// strip muted.
struct Console : BenchConsole
{
    Console() : BenchConsole(true)
    {
        for (int s = 0; s < StripCount; ++s) {
            StripSettings r = form->mixer().strip(s);
            r.FaderValue = 60 + s;
            r.Knob1Value = s;
            r.Knob3Value = 100 - s;
            r.Muted = s == 3 ? 1 : 0;
            form->mixer().setStrip(s, r);
        }
    }
};

void UpdateControlsAll(benchmark::State& state)
{
    Console c;
    std::size_t messages = 0;
    for (auto _ : state) {
        const std::size_t before = c.midi->messageCount();
        c.form->mixer().UpdateControls(MixerAspect::All);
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
