/*
 * Runs the console's Mixer against the real synth engine. EngineSink passes each short message
 * straight to the engine, and the tests play the mixer's test notes and read levels per audio
 * group to check that mute, solo and faders change what is heard.
 */
#include "Mixer.h"
#include "MidiSink.h"
#include "SynthRender.h"

#include <gtest/gtest.h>

namespace {

// The Mixer's messages straight into the engine, as the console's output
// would take them.
class EngineSink : public MidiSink
{
public:
    explicit EngineSink(SynthEngine& engine) : m_engine(engine) {}
    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        const unsigned char bytes[] = {status, data1, data2};
        // In MIDI, statuses 0xC0 to 0xDF carry one data byte, so only two bytes go; every other
        // status sends three.
        m_engine.send(bytes, (status & 0xE0) == 0xC0 ? 2 : 3);
        return {};
    }

private:
    SynthEngine& m_engine;
};

class SynthMixerTest : public ::testing::Test
{
protected:
    // Members are built in this order: the render owns the engine that the sink holds by
    // reference, and the mixer writes to the sink.
    SynthRender render;
    EngineSink sink{render.engine()};
    Mixer mixer{sink};

    void SetUp() override
    {
        ASSERT_TRUE(render.ready());
        // The model's defaults, without sending its faders at 0.
        mixer.ResetValuesToDefault(MixerAspect::All);
        for (int s = 0; s < StripCount; ++s)
            mixer.moveFader(s, 100);
        render.render(0.05);
    }
    // Every strip plays its test note; which groups sound?
    std::vector<int> sounding()
    {
        for (int s = 0; s < StripCount; ++s)
            mixer.playTestNote(s);
        render.render(0.3);
        std::vector<int> groups;
        for (int g = 0; g < SynthRender::Channels; ++g)
            if (render.level(g) > -60.0)
                groups.push_back(g);
        return groups;
    }
};

TEST_F(SynthMixerTest, TestNotesSoundOnEveryUnmutedStrip)
{
    struct Case
    {
        const char* name;
        void (*gesture)(Mixer&);
        std::vector<int> sounding;
    };
    std::vector<int> all(StripCount);
    for (int s = 0; s < StripCount; ++s)
        all[std::size_t(s)] = s;
    std::vector<int> allBut3 = all;
    // Strip 4 is index 3, so that is the entry removed.
    allBut3.erase(allBut3.begin() + 3);
    const Case cases[] = {
        {"nothing muted", [](Mixer&) {}, all},
        {"strip 4 muted", [](Mixer& m) { m.mute(3, true); }, allBut3},
        {"strip 6 soloed", [](Mixer& m) { m.solo(5, true); }, {5}},
        {"all muted", [](Mixer& m) { m.setAllMutes(true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no mutes and no held notes, so one case's gesture cannot leak into
        // the next.
        mixer.setAllMutes(false);
        mixer.allNotesOff();
        render.render(0.05);
        c.gesture(mixer);
        render.render(0.02);
        EXPECT_EQ(sounding(), c.sounding);
    }
}

TEST_F(SynthMixerTest, AFaderBroughtDownLowersItsStrip)
{
    // GM volume follows 40 log10(cc / 127) dB: the fader from 100 to 50 is
    // about 12 dB quieter.
    double levels[2] = {};
    const int positions[2] = {100, 50};
    for (int i = 0; i < 2; ++i) {
        mixer.moveFader(0, positions[i]);
        render.render(0.05);
        mixer.playTestNote(0);
        render.render(0.3);
        levels[i] = render.level(0);
        mixer.allNotesOff();
        render.render(0.05);
    }
    // 40 log10(50/100) is about -12.04 dB, and the measured difference may stray from it by 1.5
    // dB.
    EXPECT_NEAR(levels[1] - levels[0], 40.0 * std::log10(50.0 / 100.0), 1.5);
}

} // namespace
