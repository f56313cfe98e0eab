/*
 * Checks stablePortName against ALSA and JACK port names. Numbers that change between runs (ids in
 * parentheses or brackets, and the trailing client:port pair) are removed while the readable name
 * is kept.
 */
#include "StablePortName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* raw;
    const char* stable;
};

class StablePortNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(StablePortNameTest, DropsNumbersThatChangeBetweenRuns)
{
    EXPECT_EQ(stablePortName(GetParam().raw), GetParam().stable);
}

// Numbers that are part of the name, such as Port-0 or MIDI 1, stay. Only the trailing client:port
// pair and the parenthesised ids go.
INSTANTIATE_TEST_SUITE_P(
    Alsa, StablePortNameTest,
    ::testing::Values(NameCase{"FLUID Synth (123):Synth input port (123:0) 128:0",
                               "FLUID Synth:Synth input port"},
                      NameCase{"Midi Through:Midi Through Port-0 14:0",
                               "Midi Through:Midi Through Port-0"},
                      NameCase{"Tarnovelle:Tarnovelle Out 129:0", "Tarnovelle:Tarnovelle Out"},
                      NameCase{"USB Keystation 61 MIDI 1:USB Keystation 61 MIDI 1 MIDI 1 24:0",
                               "USB Keystation 61 MIDI 1:USB Keystation 61 MIDI 1 MIDI 1"}));

// Plain JACK names pass unchanged. An a2j name loses its parenthesised id and its bracketed
// number.
INSTANTIATE_TEST_SUITE_P(
    Jack, StablePortNameTest,
    ::testing::Values(NameCase{"tarn-dump:input", "tarn-dump:input"},
                      NameCase{"system:midi_playback_1", "system:midi_playback_1"},
                      NameCase{"a2j:FLUID Synth (4711) [130] (playback): Synth input port (4711:0)",
                               "a2j:FLUID Synth (playback): Synth input port"},
                      // Nothing left but numbers: the name stays as it was.
                      NameCase{"(12)", "(12)"}));

} // namespace
