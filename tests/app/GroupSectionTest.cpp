/*
 * Tests fader groups, in which strips given the same group number on their up-down selectors move
 * together. In the tests, each member is moved and stored under its own mute, range and send type,
 * and the moving strip then sends its own message again at the end. Group 0 shows as "---" and
 * moves no other strip. GroupTest::setGroup steps a strip's selector upward until it reaches the
 * group wanted.
 */
#include "ConsoleFixture.h"
#include "FaderSection.h"
#include "GroupSection.h"
#include "MainMenu.h"
#include "TQXEdit.h"
#include "TQXSlider.h"
#include "UpDownControl.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {
class GroupTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        start();
        clearSent();
    }
    GroupSection& groups() { return *m_form->groups(); }
    void setGroup(int s, int g)
    {
        UpDownControl* u = groups().selector(s);
        // g must be a position the selector can show; the wrap test below shows the range 0..126.
        // Stepping up wraps from 126 back to 0, so any such g is reached.
        while (u->Position() != g)
            u->stepUp();
    }
};
} // namespace

TEST_F(GroupTest, MovingOneFaderMovesTheGroupThenSendsItselfAgain)
{
    for (int s : {1, 4, 8})
        setGroup(s, 3);
    EXPECT_EQ(statusText(), "Fadergroup: 3");
    EXPECT_EQ(groups().display(8)->String_(), "3");
    m_form->faders()->fader(4)->setValue(80);
    // Members send in strip order, 1, 4 and 8, and then the mover, strip 4, sends once more. The
    // status line names the mover's channel, 5.
    EXPECT_EQ(sent(), (ByteList{{0xB1, 7, 80}, {0xB4, 7, 80}, {0xB8, 7, 80}, {0xB4, 7, 80}}));
    for (int s : {1, 4, 8}) {
        EXPECT_EQ(m_form->faders()->fader(s)->CurrentValue(), 80);
        EXPECT_EQ(m_form->faders()->display(s)->String_(), "80");
        EXPECT_EQ(strip(s).FaderValue, 80);
    }
    EXPECT_EQ(statusText(), "Channel: 5 Controller(7): 80");
}

TEST_F(GroupTest, MembersKeepTheirOwnMuteRangeAndSendType)
{
    for (int s : {1, 4, 8})
        setGroup(s, 3);
    editStrip(8, [&](StripSettings& r) { r.Muted = 1; });
    m_form->mixer().setFaderMaximum(1, 64);
    editStrip(4, [&](StripSettings& r) { r.FaderSendType = 0xC0; });
    // The mover is the muted strip 8. It takes the value and stores it, but like the other muted
    // members it sends nothing.
    m_form->faders()->fader(8)->setValue(80);
    // Strip 2 ends at its own limit, strip 5 takes 80 as its program, muted
    // strip 9 moves and stores but sends nothing, not even as the mover.
    EXPECT_EQ(sent(), (ByteList{{0xB1, 7, 64}, {0xC4, 80}}));
    EXPECT_EQ(strip(1).FaderValue, 64);
    // A member in program change mode stores the group value in FaderController.
    EXPECT_EQ(strip(4).FaderController, 80);
    EXPECT_EQ(strip(8).FaderValue, 80);
    EXPECT_EQ(m_form->faders()->display(1)->String_(), "64");
    EXPECT_EQ(m_form->faders()->fader(8)->CurrentValue(), 80);
}

TEST_F(GroupTest, SelectorsWrapBothWaysAndResetClearsOneStrip)
{
    UpDownControl* u = groups().selector(3);
    // A click in the left half steps down and wraps from 0 to 126. A click in the right half steps
    // up and wraps from 126 to 0.
    QTest::mouseClick(u, Qt::LeftButton, {}, QPoint(3, 4)); // left half: down from 0
    EXPECT_EQ(u->Position(), 126);
    EXPECT_EQ(strip(3).Group, 126);
    EXPECT_EQ(groups().display(3)->String_(), "126");
    QTest::mouseClick(u, Qt::LeftButton, {}, QPoint(22, 4)); // right half: up from 126
    EXPECT_EQ(u->Position(), 0);
    EXPECT_EQ(groups().display(3)->String_(), "---");
    EXPECT_EQ(statusText(), "Fadergroup: ---");

    setGroup(3, 5);
    setGroup(6, 5);
    groups().setPopupStrip(3);
    // The first popup action resets only the popup's strip, so strip 6 keeps group 5. The reset
    // sends nothing.
    groups().popupMenu()->actions().at(0)->trigger(); // "Reset"
    EXPECT_EQ(strip(3).Group, 0);
    EXPECT_EQ(strip(6).Group, 5);
    EXPECT_EQ(u->Position(), 0);
    EXPECT_EQ(statusText(), "Fadergroup: ---");
    EXPECT_TRUE(sent().empty());

    m_form->menu()->ResetGroupValues1->trigger();
    EXPECT_EQ(strip(6).Group, 0);
    EXPECT_EQ(groups().selector(6)->Position(), 0);
    EXPECT_EQ(groups().display(6)->String_(), "---");
    EXPECT_EQ(statusText(), "Full Fadergroup-reset done");
}

TEST_F(GroupTest, AnUngroupedFaderNeverMovesAnother)
{
    setGroup(2, 4);
    m_form->faders()->fader(0)->setValue(50);
    EXPECT_EQ(m_form->faders()->fader(2)->CurrentValue(), 0);
    EXPECT_EQ(sent(), (ByteList{{0xB0, 7, 50}}));
}
