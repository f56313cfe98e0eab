/*
 * Tests panning, muting and the menu commands for all pans and all mutes. A drag on a strip's pan
 * slider changes PanValue, the status line and, unless the strip is muted, sends controller 10.
 * Muting sends one message chosen by the strip's fader settings, and unmuting sends the fader's
 * level back. In the refresh tests, a slider that moves because of a refresh fires its own change
 * handler. That handler sends once more for an unmuted strip, before the refresh's own message.
 */
#include "ChannelControlsFixture.h"
#include "MainMenu.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"

#include <QAction>

#include <functional>

namespace {
using PanMuteTest = ChannelControlsFixture;

} // namespace

TEST_F(PanMuteTest, DraggedPanStoresSendsAndNamesItsChannel)
{
    struct Case
    {
        const char* name;
        int strip;
        int pixels;
        bool muted;
        int value;
        QString status;
    };
    // One pixel moves the pan 5 steps from the centre of 63, so right gives 68 and left gives 58.
    const std::vector<Case> cases{
        {"right", 2, 1, false, 68, "Channel: 3 Panning: 68"},
        {"left", 3, -1, false, 58, "Channel: 4 Panning: 58"},
        {"muted", 4, 1, true, 68, "Channel: 5 Panning: 68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Muting happens before clearSent, so only the drag's messages are compared.
        if (c.muted)
            clickMute(c.strip);
        clearSent();
        dragPan(c.strip, c.pixels);
        EXPECT_EQ(channels().pan(c.strip)->MinPosition(), c.value);
        EXPECT_EQ(strip(c.strip).PanValue, c.value);
        EXPECT_EQ(statusText(), c.status);
        // A muted strip stores and shows the pan but sends nothing.
        EXPECT_EQ(sent(), c.muted ? ByteList{} : ByteList{cc(c.strip, 10, c.value)});
    }
    // Unmuting gives the fader back, not the pan.
    clearSent();
    clickMute(4);
    // Strip 4 was never given a fader level, so unmuting it sends controller 7 with 0.
    EXPECT_EQ(sent(), (ByteList{cc(4, 7, 0)}));
}

TEST_F(PanMuteTest, PanTextCarriesTheSuffixOfTheValue)
{
    editStrip(0, [&](StripSettings& r) { r.PanValue = 127; });
    editStrip(1, [&](StripSettings& r) { r.PanValue = 5; });
    // The refresh puts the sliders at the stored 127 and 5, so the drags below start from those
    // values.
    m_form->menu()->SendPanValues1->trigger();
    dragPan(0, -2); // 127 - 9 = 118
    EXPECT_EQ(statusText(), "Channel: 1 Panning: 118 (Right)");
    dragPan(1, 1); // 10
    EXPECT_EQ(statusText(), "Channel: 2 Panning: 10");
    dragPan(1, -1); // 5
    EXPECT_EQ(statusText(), "Channel: 2 Panning: 5 (Left)");
}

TEST_F(PanMuteTest, MuteAndUnmuteSendOneMessageByFaderKind)
{
    struct Case
    {
        const char* name;
        std::function<void(StripSettings&)> setup;
        int strip;
        Bytes mute;
        Bytes unmute;
    };
    // Mute is always 0 on the fader's controller. A program change fader still mutes and unmutes
    // through controller 7, unmuting at 127. A strip moved to channel 9 sends on channel 9 and
    // unmutes at its default level of 0.
    const std::vector<Case> cases{
        {"volume fader", [](StripSettings& s) { s.FaderValue = 100; }, 2, cc(2, 7, 0), cc(2, 7, 100)},
        {"program change fader",
         [](StripSettings& s) {
             s.FaderSendType = ProgramChangeStatus;
             s.FaderController = 5; // the program
             s.FaderValue = 30;
         },
         3, cc(3, 7, 0), cc(3, 7, 127)},
        {"controller 11 fader",
         [](StripSettings& s) {
             s.FaderController = 11;
             s.FaderValue = 64;
         },
         4, cc(4, 11, 0), cc(4, 11, 64)},
        {"strip on another channel", [](StripSettings& s) { s.MidiChannel = 9; }, 2, cc(9, 7, 0),
         cc(9, 7, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting every aspect between cases keeps one case's setup out of the next.
        m_form->mixer().ResetValuesToDefault(MixerAspect::All);
        editStrip(c.strip, c.setup);
        clearSent();
        clickMute(c.strip);
        EXPECT_EQ(sent(), ByteList{c.mute});
        EXPECT_EQ(strip(c.strip).Muted, 1);
        // The number is the strip's, whatever its channel.
        EXPECT_EQ(statusText(), QStringLiteral("Muting Channel: %1").arg(c.strip + 1));
        clearSent();
        clickMute(c.strip);
        EXPECT_EQ(sent(), ByteList{c.unmute});
        EXPECT_EQ(strip(c.strip).Muted, 0);
        EXPECT_EQ(statusText(), QStringLiteral("Unmuting Channel: %1").arg(c.strip + 1));
    }
}

TEST_F(PanMuteTest, AFailedMuteIsReportedOnItsOwnLine)
{
    // Every send now fails with this text. The status line keeps the mute text and adds the error.
    m_midi->failSends("port gone");
    clickMute(1);
    EXPECT_TRUE(statusText().startsWith("Muting Channel: 2"));
    EXPECT_TRUE(statusText().contains("port gone"));
}

TEST_F(PanMuteTest, MuteAllAndUnmuteAllSendEveryStripAndSetTheButtons)
{
    for (int s = 0; s < StripCount; ++s)
        editStrip(s, [&](StripSettings& r) { r.FaderValue = 50 + s; });
    clickMute(6);
    clearSent();
    // Strip 6 was already muted, yet it is sent 0 again with the rest.
    m_form->menu()->Muteall1->trigger();
    ByteList expected;
    for (int s = 0; s < StripCount; ++s)
        expected.push_back(cc(s, 7, 0));
    EXPECT_EQ(sent(), expected);
    // only({}, false) marks every strip muted, and only({}) marks none.
    EXPECT_EQ(muteButtons(), only({}, false));
    EXPECT_EQ(mutedStrips(), only({}, false));
    EXPECT_EQ(statusText(), "Mute done");

    clearSent();
    m_form->menu()->Unmuteall1->trigger();
    expected.clear();
    // Unmute all restores each strip's own fader level, 50 + s, including strip 6's.
    for (int s = 0; s < StripCount; ++s)
        expected.push_back(cc(s, 7, 50 + s));
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(muteButtons(), only({}));
    EXPECT_EQ(mutedStrips(), only({}));
    EXPECT_EQ(statusText(), "Unmute done");
}

TEST_F(PanMuteTest, PanRefreshSendsEveryPanAndAMovedUnmutedSliderOnceMore)
{
    editStrip(1, [&](StripSettings& r) { r.PanValue = 20; }); // slider moves, strip sounds: its handler sends too
    editStrip(2, [&](StripSettings& r) { r.PanValue = 100; });
    clickMute(2); // slider moves, strip muted: the handler sends nothing
    clearSent();
    m_form->menu()->SendPanValues1->trigger();
    ByteList expected;
    for (int s = 0; s < StripCount; ++s) {
        // Strip 1's slider moves from 63 to 20, so its handler sends first. Strip 2's slider also
        // moves, but the strip is muted, so only the refresh sends for it.
        if (s == 1)
            expected.push_back(cc(1, 10, 20));
        expected.push_back(cc(s, 10, strip(s).PanValue));
    }
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(channels().pan(2)->MinPosition(), 100);
    EXPECT_EQ(statusText(), "Send finished (Panning)");

    // Now every slider shows its value: exactly 16, muted strips included.
    clearSent();
    // Nothing moves this time, so the handlers stay silent.
    m_form->menu()->SendPanValues1->trigger();
    EXPECT_EQ(sent().size(), 16u);

    clearSent();
    m_form->menu()->CenterPanning1->trigger();
    expected.clear();
    for (int s = 0; s < StripCount; ++s) {
        // Centring moves strip 1 from 20 back to 63, giving it one extra message. Strip 2 moves
        // too but is still muted.
        if (s == 1)
            expected.push_back(cc(1, 10, 63));
        expected.push_back(cc(s, 10, 63));
    }
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(channels().pan(2)->MinPosition(), 63);
    EXPECT_EQ(statusText(), "Default Panning");
}
