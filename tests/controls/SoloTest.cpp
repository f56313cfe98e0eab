/*
 * Tests solo and how it interacts with mute. A solo click mutes every other strip and unmutes the
 * soloed one, sending all 16 mute messages in strip order. Ending the solo restores the mutes that
 * were saved when it began. Every strip's fader is set to 10 + s in SetUp, so each unmute message
 * names its strip. expectState checks that the strip settings, the mute buttons and the solo
 * buttons all agree.
 */
#include "ChannelControlsFixture.h"
#include "MainMenu.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"

#include <QAction>

// Strips are counted from 1 in the test names, as the user counts them, and
// from 0 in the code.
namespace {

class SoloTest : public ChannelControlsFixture
{
protected:
    void SetUp() override
    {
        ChannelControlsFixture::SetUp();
        for (int s = 0; s < StripCount; ++s)
            editStrip(s, [&](StripSettings& r) { r.FaderValue = 10 + s; });
    }

    // The 16 mute messages a solo sends: mute (0) for the strips marked in
    // `muted`, unmute (the fader's level) for the others.
    ByteList mutePass(const std::vector<bool>& muted)
    {
        ByteList out;
        for (int s = 0; s < StripCount; ++s)
            out.push_back(cc(s, 7, muted[std::size_t(s)] ? 0 : 10 + s));
        return out;
    }

    void expectState(const std::vector<bool>& muted, const std::vector<bool>& soloed)
    {
        EXPECT_EQ(mutedStrips(), muted);
        EXPECT_EQ(muteButtons(), muted);
        EXPECT_EQ(soloButtons(), soloed);
        for (int s = 0; s < StripCount; ++s)
            EXPECT_EQ(strip(s).Soloed, soloed[std::size_t(s)] ? 1 : 0) << "strip " << s + 1;
    }
};

// Used as "no strip": nothing muted or nothing soloed.
const std::vector<bool> None = only({});

} // namespace

TEST_F(SoloTest, Solo3With5And7MutedThenUnsoloRestoresExactlyThoseMutes)
{
    clickMute(4);
    clickMute(6);
    clearSent();

    clickSolo(2);
    EXPECT_EQ(sent(), mutePass(only({2}, false)));
    expectState(only({2}, false), only({2}));
    // The status shows the last of the 16 messages, strip 16 being muted.
    EXPECT_EQ(statusText(), "Muting Channel: 16");

    clearSent();
    clickSolo(2);
    EXPECT_EQ(sent(), mutePass(only({4, 6})));
    expectState(only({4, 6}), None);
    // The mutes of strips 5 and 7 from before the solo come back.
    EXPECT_EQ(statusText(), "Unmuting Channel: 16");
}

TEST_F(SoloTest, Solo3Then9LeavesOnly9SoundingAndEnding9RestoresTheFirstMutes)
{
    clickMute(4);
    clickSolo(2);
    clearSent();
    // Soloing strip 9 over strip 3's solo replaces it and keeps the mutes saved before the first
    // solo.
    clickSolo(8);
    EXPECT_EQ(sent(), mutePass(only({8}, false)));
    expectState(only({8}, false), only({8}));

    clearSent();
    clickSolo(8);
    EXPECT_EQ(sent(), mutePass(only({4})));
    expectState(only({4}), None);
}

TEST_F(SoloTest, SoloingAUserMutedStripUnmutesItForTheSoloOnly)
{
    clickMute(2);
    clickSolo(2);
    // While soloed, strip 3 sounds even though it was muted by hand.
    expectState(only({2}, false), only({2}));
    clearSent();
    clickSolo(2);
    EXPECT_EQ(sent(), mutePass(only({2})));
    expectState(only({2}), None);
}

TEST_F(SoloTest, MuteClicksDuringASoloAreForgottenWhenItEnds)
{
    clickSolo(2);
    // These clicks change the state during the solo, but ending it restores the saved state, in
    // which nothing was muted.
    clickMute(5); // unmutes a solo-muted strip
    clickMute(2); // mutes the soloed one
    clickSolo(2);
    expectState(None, None);
}

TEST_F(SoloTest, MuteAllDuringASoloEndsItWithoutRestoring)
{
    clickMute(4);
    clickSolo(2);
    clearSent();
    m_form->menu()->Muteall1->trigger();
    // Mute all sends 0 to every strip, including the soloed one, and clears the solo.
    EXPECT_EQ(sent(), mutePass(only({}, false)));
    expectState(only({}, false), None);
    EXPECT_EQ(statusText(), "Mute done");

    // The next solo saves the mutes afresh: all of them.
    clickSolo(7);
    // The saved state is now every strip muted, so ending the new solo mutes strip 8 again as
    // well.
    expectState(only({7}, false), only({7}));
    clickSolo(7);
    expectState(only({}, false), None);
}

TEST_F(SoloTest, ASoloLoadedRightAfterStartEndsByUnmutingEveryStrip)
{
    for (int s = 0; s < StripCount; ++s)
        editStrip(s, [&](StripSettings& r) { r.Muted = s == 3 ? 0 : 1; });
    editStrip(3, [&](StripSettings& r) { r.Soloed = 1; });
    // Settings are loaded without a solo click, so no mutes were saved. Ending this solo then
    // unmutes every strip.
    m_form->mixer().UpdateControls(MixerAspect::Mutes);
    m_form->mixer().UpdateControls(MixerAspect::Solos);
    expectState(only({3}, false), only({3}));
    clearSent();

    clickSolo(3);
    EXPECT_EQ(sent(), mutePass(None));
    expectState(None, None);
    EXPECT_EQ(statusText(), "Unmuting Channel: 16");
}
