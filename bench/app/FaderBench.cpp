// One fader move handled end to end in-process (model, message, display,
// status line; painting excluded) and one group move of 16 members.
#include "BenchConsole.h"
#include "FaderSection.h"
#include "GroupSection.h"
#include "TQXSlider.h"
#include "UpDownControl.h"


#include <benchmark/benchmark.h>


namespace {

void BM_FaderMove(benchmark::State& state)
{
    BenchConsole c;
    TQXSlider* f = c.form->faders()->fader(2);
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 127;
        f->setValue(v); // reports like a user's move
        c.drain();
    }
}
BENCHMARK(BM_FaderMove);

void BM_GroupMove16(benchmark::State& state)
{
    BenchConsole c;
    for (int s = 0; s < StripCount; ++s)
        c.form->groups()->selector(s)->stepUp(); // all strips in group 1
    TQXSlider* f = c.form->faders()->fader(0);
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % 127;
        f->setValue(v);
        c.drain();
    }
}
BENCHMARK(BM_GroupMove16);

} // namespace
