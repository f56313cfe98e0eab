/*
 * Checks that effect settings made through the card-driver calls land in the built-in synth
 * engine. The fixture starts an offline engine and installs a SynthCardDriver over it in a
 * CardDriverHost. Each test then sets parameters with CardCalls and compares the engine's reverb
 * and chorus with what SynthEffectMap computes for the same knobs. Further tests check the map's
 * own ordering of programs, the versions in the card report, and that the effects outlive a reset
 * sent to the engine.
 */
#include "CardCalls.h"
#include "CardDriverHost.h"
#include "CardVersion.h"
#include "EffectParameter.h"
#include "SynthCardDriver.h"
#include "SynthEffectMap.h"
#include "SynthEngine.h"
#include "SynthRender.h"

#include <gtest/gtest.h>

namespace {

using namespace EffectParameter;

class SynthEffectsTest : public ::testing::Test
{
protected:
    std::shared_ptr<SynthEngine> engine = std::make_shared<SynthEngine>(SynthRender::offline());
    CardDriverHost host;
    void SetUp() override
    {
        engine->start();
        // SetUp stops the test if the engine is not ready within 30 seconds, so no card call
        // reaches an engine that is still starting.
        ASSERT_TRUE(engine->waitUntilReady(std::chrono::seconds(30)));
        host.install("zpkaudio.drv", std::make_unique<SynthCardDriver>(engine));
    }
};

TEST_F(SynthEffectsTest, EachReverbProgramSetsTheEnginesReverbToItsRow)
{
    // The knobs are set once before the loop, so each program's row is compared at level 100, time
    // 64 and feedback 32, the same values passed to SynthEffectMap::reverb below.
    CardCalls::setEffectParameter(host, ReverbLevel, 100);
    CardCalls::setEffectParameter(host, ReverbTime, 64);
    CardCalls::setEffectParameter(host, ReverbFeedback, 32);
    for (std::uint32_t program = 0; program <= ProgramMax; ++program) {
        SCOPED_TRACE(program);
        CardCalls::setEffectParameter(host, ReverbProgram, program);
        const SynthReverb want = SynthEffectMap::reverb(100, program, 64, 32);
        const SynthReverb got = engine->reverb();
        EXPECT_NEAR(got.roomSize, want.roomSize, 1e-6);
        EXPECT_NEAR(got.damping, want.damping, 1e-6);
        EXPECT_NEAR(got.width, want.width, 1e-6);
        EXPECT_NEAR(got.level, want.level, 1e-6);
    }
}

TEST_F(SynthEffectsTest, EachChorusProgramSetsTheEnginesChorusToItsRow)
{
    // All five knobs get the same 90, so the order of SynthEffectMap::chorus's knob arguments does
    // not matter to this comparison.
    for (std::uint32_t p : {ChorusLevel, ChorusDelay, ChorusFeedback, ChorusRate, ChorusDepth})
        CardCalls::setEffectParameter(host, p, 90);
    for (std::uint32_t program = 0; program <= ProgramMax; ++program) {
        SCOPED_TRACE(program);
        CardCalls::setEffectParameter(host, ChorusProgram, program);
        const SynthChorus want = SynthEffectMap::chorus(90, program, 90, 90, 90, 90);
        const SynthChorus got = engine->chorus();
        EXPECT_EQ(got.voices, want.voices);
        EXPECT_NEAR(got.level, want.level, 1e-6);
        EXPECT_NEAR(got.speed, want.speed, 1e-6);
        EXPECT_NEAR(got.depth, want.depth, 1e-6);
        EXPECT_EQ(got.wave, want.wave);
    }
}

TEST(SynthEffectMap, TheProgramsSoundAsTheirNamesSay)
{
    const auto room = [](std::uint32_t program) { return SynthEffectMap::reverb(100, program, 64, 0); };
    // Room 1 < Room 2 < Room 3 < Hall 1 < Hall 2.
    for (std::uint32_t p = 0; p < 4; ++p)
        EXPECT_LT(room(p).roomSize, room(p + 1).roomSize) << p;
    // A plate is brighter than any room or hall.
    for (std::uint32_t p = 0; p < 5; ++p)
        EXPECT_LT(room(5).damping, room(p).damping) << p;
    // The time knob makes every program's space larger; level 0 is silent.
    for (std::uint32_t p = 0; p <= ProgramMax; ++p) {
        // For each program, time 0 is compared with time 127 at level 100 and feedback 0, up to
        // and including ProgramMax.
        EXPECT_LT(SynthEffectMap::reverb(100, p, 0, 0).roomSize,
                  SynthEffectMap::reverb(100, p, 127, 0).roomSize);
        EXPECT_EQ(SynthEffectMap::reverb(0, p, 64, 0).level, 0.0);
    }
    // A flanger is a short modulated delay: shallower than any chorus.
    const auto chorus = [](std::uint32_t program) {
        return SynthEffectMap::chorus(100, program, 0, 0, 64, 64);
    };
    for (std::uint32_t p = 0; p < 4; ++p)
        EXPECT_LT(chorus(5).depth, chorus(p).depth) << p;
    // Knobs beyond 127 act as 127.
    EXPECT_EQ(SynthEffectMap::reverb(500, 9, 500, 500).roomSize,
              SynthEffectMap::reverb(127, 7, 127, 127).roomSize);
}

TEST_F(SynthEffectsTest, TheCardIsTheEngine)
{
    const CardReport report = CardCalls::queryCard(host);
    int major = 0, minor = 0, micro = 0;
    SynthEngine::version(major, minor, micro);
    EXPECT_TRUE(report.cardFound());
    EXPECT_EQ(report.activeCardCount, 1);
    // The engine's major and minor version are expected both in the high word of the driver
    // version and in the low word of the firmware version.
    EXPECT_EQ(CardVersion::fromHighWord(report.driverVersion), (CardVersion{major, minor}));
    EXPECT_EQ(CardVersion::fromLowWord(report.firmwareVersion), (CardVersion{major, minor}));
}

} // namespace

namespace {

TEST_F(SynthEffectsTest, AGsResetKeepsTheDialogsEffects)
{
    CardCalls::setEffectParameter(host, ReverbProgram, 4);
    CardCalls::setEffectParameter(host, ReverbLevel, 50);
    CardCalls::setEffectParameter(host, ChorusProgram, 5);
    // The engine's effects are snapshotted as the card calls left them, to be compared after the
    // bytes in gsReset reach the engine.
    const SynthReverb reverb = engine->reverb();
    const SynthChorus chorus = engine->chorus();
    const unsigned char gsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    engine->send(gsReset, sizeof gsReset);
    EXPECT_DOUBLE_EQ(engine->reverb().roomSize, reverb.roomSize);
    EXPECT_DOUBLE_EQ(engine->reverb().level, reverb.level);
    EXPECT_EQ(engine->chorus().voices, chorus.voices);
    EXPECT_DOUBLE_EQ(engine->chorus().depth, chorus.depth);
}

} // namespace
