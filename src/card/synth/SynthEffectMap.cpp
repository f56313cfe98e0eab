#include "SynthEffectMap.h"

#include <algorithm>
#include <cmath>

namespace SynthEffectMap {
namespace {

// The engine's reverb is one room model, so each program is a room: how
// large it gets over the time knob, how much the walls absorb the highs, how
// wide it spreads. A hall is larger than a room and rings longer; Room 1..3
// and Hall 1..2 grow in that order. A plate is metal: dense, mid-sized and
// bright (almost no damping). Delay and Pan Delay have no echo line here, so
// they become the largest, undamped space, narrow for Delay and spread wide
// for Pan Delay.
struct ReverbRow
{
    double roomSmallest; // time 0
    double roomLargest;  // time 127
    double damping;      // feedback 0; feedback 127 halves it (a livelier tail)
    double width;
};
constexpr ReverbRow ReverbRows[8] = {
    {0.20, 0.45, 0.50, 0.5},  // Room 1
    {0.30, 0.55, 0.35, 0.7},  // Room 2
    {0.40, 0.65, 0.25, 0.9},  // Room 3
    {0.60, 0.85, 0.30, 1.0},  // Hall 1
    {0.70, 0.95, 0.20, 1.0},  // Hall 2
    {0.50, 0.80, 0.05, 0.8},  // Plate
    {0.80, 0.98, 0.00, 0.3},  // Delay
    {0.80, 0.98, 0.00, 2.0},  // Pan Del.
};

// The engine's chorus is a bank of modulated delay voices. A chorus is a
// few voices swept slowly and fairly deep; 1 to 4 grow richer and deeper. The
// feedback programs use a triangle sweep, whose even motion makes the
// comb-filter whoosh audible. A flanger is a short delay swept through a
// small depth; the short delays barely move.
struct ChorusRow
{
    int voices;        // feedback 0; feedback 127 adds four
    double speedSlow;  // rate 0, Hz
    double speedFast;  // rate 127, Hz
    double depthLeast; // depth 0, ms
    double depthMost;  // depth 127, ms
    SynthChorus::Wave wave;
};
constexpr ChorusRow ChorusRows[8] = {
    {3, 0.20, 1.2, 2.0, 8.0, SynthChorus::Wave::Sine},      // Chorus 1
    {3, 0.30, 1.5, 3.0, 10.0, SynthChorus::Wave::Sine},     // Chorus 2
    {4, 0.30, 2.0, 4.0, 14.0, SynthChorus::Wave::Sine},     // Chorus 3
    {6, 0.20, 1.0, 6.0, 20.0, SynthChorus::Wave::Sine},     // Chorus 4
    {8, 0.20, 1.0, 4.0, 16.0, SynthChorus::Wave::Triangle}, // Feedback
    {2, 0.10, 0.8, 0.5, 3.0, SynthChorus::Wave::Triangle},  // Flanger
    {1, 0.10, 0.5, 1.0, 4.0, SynthChorus::Wave::Sine},      // Short Del.
    {3, 0.10, 0.6, 2.0, 8.0, SynthChorus::Wave::Triangle},  // FB Delay
};

double unit(std::uint32_t value)
{
    return double(std::min<std::uint32_t>(value, 127)) / 127.0;
}

double between(double low, double high, std::uint32_t value)
{
    return low + (high - low) * unit(value);
}

} // namespace

SynthReverb reverb(std::uint32_t level, std::uint32_t program, std::uint32_t time,
                   std::uint32_t feedback)
{
    const ReverbRow& row = ReverbRows[std::min<std::uint32_t>(program, 7)];
    SynthReverb r;
    r.roomSize = between(row.roomSmallest, row.roomLargest, time);
    r.damping = row.damping * (1.0 - 0.5 * unit(feedback));
    r.width = row.width;
    r.level = unit(level);
    return r;
}

SynthChorus chorus(std::uint32_t level, std::uint32_t program, std::uint32_t delay,
                   std::uint32_t feedback, std::uint32_t rate, std::uint32_t depth)
{
    const ChorusRow& row = ChorusRows[std::min<std::uint32_t>(program, 7)];
    SynthChorus c;
    c.voices = row.voices + int(std::lround(4.0 * unit(feedback)));
    c.speed = between(row.speedSlow, row.speedFast, rate);
    // The delay knob lengthens the sweep a little beyond what depth gives.
    c.depth = between(row.depthLeast, row.depthMost, depth) + 4.0 * unit(delay);
    c.wave = row.wave;
    // 0..127 onto 0..4: twice the engine's default at full level.
    c.level = 4.0 * unit(level);
    return c;
}

} // namespace SynthEffectMap
