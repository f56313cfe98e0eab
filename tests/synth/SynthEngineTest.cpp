#include "SynthRender.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

unsigned char cc(int channel) { return static_cast<unsigned char>(0xB0 | channel); }
unsigned char noteOn(int channel) { return static_cast<unsigned char>(0x90 | channel); }

// One engine for the whole suite: each test silences it first.
class SynthEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_render = new SynthRender; }
    static void TearDownTestSuite() { delete std::exchange(s_render, nullptr); }
    void SetUp() override
    {
        ASSERT_TRUE(s_render->ready());
        // GS reset, then no sound left from a test before.
        r().send({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
        r().engine().silence();
        r().render(0.05);
    }
    static SynthRender& r() { return *s_render; }
    static SynthRender* s_render;
};
SynthRender* SynthEngineTest::s_render = nullptr;

TEST_F(SynthEngineTest, AHeldNoteSoundsInItsChannelsGroupOnly)
{
    for (int channel = 0; channel < SynthRender::Channels; ++channel) {
        SCOPED_TRACE(channel);
        r().engine().silence();
        r().render(0.02);
        r().send({noteOn(channel), 60, 100});
        r().render(0.3);
        EXPECT_GT(r().level(channel), -50.0);
        for (int other = 0; other < SynthRender::Channels; ++other) {
            if (other != channel) {
                EXPECT_LT(r().level(other), -150.0) << "group " << other;
            }
        }
    }
}

TEST_F(SynthEngineTest, ChannelVolumeLowersTheLevelDownToSilence)
{
    // CC7 127 -> 64 -> 0 on a held note: each step quieter, 0 inaudible.
    const std::uint8_t volumes[] = {127, 64, 0};
    double before = 1000.0;
    r().send({noteOn(2), 60, 100});
    r().render(0.1);
    for (std::uint8_t volume : volumes) {
        SCOPED_TRACE(int(volume));
        r().send({cc(2), 7, volume});
        r().render(0.05); // the level ramps to its new value
        r().render(0.2);
        const double level = r().level(2);
        EXPECT_LT(level, before - 3.0);
        before = level;
    }
    EXPECT_LT(before, -90.0);
}

TEST_F(SynthEngineTest, PanZeroPutsTheNoteLeft)
{
    r().send({cc(4), 10, 0});
    r().send({noteOn(4), 60, 100});
    r().render(0.3);
    EXPECT_GT(r().leftLevel(4) - r().rightLevel(4), 20.0);
}

TEST_F(SynthEngineTest, EffectSendsReachTheirReturnsOverTheWholeRange)
{
    // CC91 feeds the reverb, CC93 the chorus; 127 is a full send, far above
    // a fifth of it.
    struct Case
    {
        unsigned char controller;
        double (SynthRender::*measure)() const;
    };
    for (const Case& c : {Case{91, &SynthRender::reverbLevel}, Case{93, &SynthRender::chorusLevel}}) {
        SCOPED_TRACE(int(c.controller));
        double levels[3] = {};
        const unsigned char sends[3] = {0, 25, 127};
        for (int i = 0; i < 3; ++i) {
            r().engine().silence();
            r().render(0.02);
            r().send({cc(0), 91, 0});
            r().send({cc(0), 93, 0});
            r().render(0.3); // the returns ring out
            r().send({cc(0), c.controller, sends[i]});
            r().send({noteOn(0), 60, 110});
            r().render(0.4);
            levels[i] = (r().*c.measure)();
        }
        // At 0 only what the font's own instrument sends (the piano's
        // reverb is about -65 dBFS here, its chorus nothing); each step of
        // the knob adds: five times the send is about 12..14 dB more.
        EXPECT_GT(levels[1], levels[0] + 9.0);
        EXPECT_GT(levels[2], levels[1] + 9.0);
    }
}

TEST_F(SynthEngineTest, AllNotesOffSilencesAtOnce)
{
    r().send({noteOn(5), 60, 110});
    r().render(0.2);
    ASSERT_GT(r().level(5), -50.0);
    r().send({cc(5), 123, 0});
    r().render(0.02);
    r().render(0.1);
    EXPECT_LT(r().level(5), -150.0);
}

TEST_F(SynthEngineTest, GsMessagesForDeviceSixteenAreObeyed)
{
    // "Use for rhythm part" on part 1 (channel 1) makes it a drum channel:
    // the same key then plays a drum instead of the piano. Another device
    // id is ignored.
    const auto rhythm = [](unsigned char device) {
        r().send({0xF0, 0x41, device, 0x42, 0x12, 0x40, 0x11, 0x15, 0x01, 0x19, 0xF7});
        r().send({0xC0, 0});
    };
    const auto sound = [] {
        r().engine().silence();
        r().render(0.02);
        r().send({noteOn(0), 38, 110});
        r().render(0.25);
        return r().level(0);
    };
    const double piano = sound();
    rhythm(0x11);
    EXPECT_NEAR(sound(), piano, 0.01) << "device 17 is not the synth's";
    rhythm(0x10);
    EXPECT_GT(std::abs(sound() - piano), 0.5) << "device 16 is";
}

TEST(SynthEngineStart, WhatIsSentBeforeTheFontIsInPlaysInOrder)
{
    SynthEngine engine(SynthRender::offline());
    // Sent before the engine runs: the volume 0 must reach the note after it.
    const unsigned char volume[] = {0xB3, 7, 0};
    engine.send(volume, sizeof volume);
    engine.start();
    ASSERT_TRUE(engine.waitUntilReady(std::chrono::seconds(30)));
    const unsigned char note[] = {0x93, 60, 100};
    engine.send(note, sizeof note);
    std::vector<std::vector<float>> out(32, std::vector<float>(4410));
    std::vector<float*> buffers;
    for (auto& b : out)
        buffers.push_back(b.data());
    ASSERT_EQ(engine.render(4410, 0, nullptr, int(buffers.size()), buffers.data()), 0);
    float peak = 0;
    for (float x : out[6])
        peak = std::max(peak, std::abs(x));
    EXPECT_LT(peak, 1e-5f);
    EXPECT_FALSE(SynthEngine::version().empty());
    EXPECT_EQ(engine.soundFont(), SynthRender::smallFont());
}

} // namespace
