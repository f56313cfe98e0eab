/*
 * Tests the knob section: turning a knob, a drag, muted strips, per-knob limits and controller
 * numbers set through the knob popup menu, the menu commands that resend or reset all knobs, and
 * where the popup and its value boxes appear. Knob k belongs to strip k % 16 and to the row
 * knobRowOfTag(k), so knob 37 is strip 6 (index 5), row 3. The KnobTest fixture opens the popup as
 * a right click would. Value boxes are modal, so a handler is registered with onNextModal before
 * the menu item that opens one is triggered.
 */
#include "ChannelControlsFixture.h"
#include "KnobPopupMenu.h"
#include "KnobSection.h"
#include "MainMenu.h"
#include "PanMuteSoloSection.h"
#include "TCtrlBox.h"
#include "TQXEdit.h"
#include "TValBox.h"
#include "TXSpinSlider.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

class KnobTest : public ChannelControlsFixture
{
protected:
    TXSpinSlider* knob(int k) { return knobs().knob(k); }

    // Opens the popup on knob k as a right click does, then runs `item`.
    void popup(int k, QAction* item)
    {
        // Calls the popup handler directly. It records the knob in the menu's Tag and sets the
        // status line.
        knobs().KnobPopupMenuPopup(k);
        EXPECT_EQ(statusText(), "Knob Settings");
        EXPECT_EQ(knobs().popupMenu()->Tag, k);
        item->trigger();
    }

    // Sets a limit or controller through the popup, checking what it shows.
    void enterInPopup(int k, QAction* item, const QString& label, int initial, int entered)
    {
        // The handler must be registered first: the item's trigger opens a modal ValuePopup and
        // blocks until Button1 closes it.
        onNextModal([&](QWidget* w) {
            auto* spin = w->findChild<QSpinBox*>();
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(static_cast<ValuePopup*>(w)->Label1->text(), label);
            EXPECT_EQ(spin->value(), initial);
            spin->setValue(entered);
            // Clicking Button1 accepts the entered value.
            QTest::mouseClick(static_cast<ValuePopup*>(w)->Button1, Qt::LeftButton);
        });
        popup(k, item);
    }
};

// The two passes of a knob refresh: every knob in knob order, then row by
// row; both orders are knob order.
ByteList refreshOf(const StripArray& strips)
{
    ByteList pass;
    for (int k = 0; k < KnobCount; ++k) {
        const StripSettings& s = strips[std::size_t(k % StripCount)];
        const int row = knobRowOfTag(k);
        pass.push_back(cc(s.MidiChannel, s.knobController(row), s.knobValue(row)));
    }
    ByteList both = pass;
    both.insert(both.end(), pass.begin(), pass.end());
    return both;
}

} // namespace

TEST_F(KnobTest, TurningKnob37SendsReverbOnChannel6ShowsAndStoresTheValue)
{
    // Knob 37: 37 % 16 gives strip index 5, shown as "Channel: 6" and sent as status 0xB5. Its row
    // 3 uses controller 91 and is stored in Knob3Value.
    turnKnob(37, 40);
    // A press and a release without moving: both report, both send.
    EXPECT_EQ(sent(), (ByteList{{0xB5, 91, 40}, {0xB5, 91, 40}}));
    EXPECT_EQ(statusText(), "Channel: 6 Controller(91): 40");
    EXPECT_EQ(knobs().display(37)->String_(), "40");
    EXPECT_EQ(strip(5).Knob3Value, 40);
    EXPECT_EQ(strip(5).Knob1Value, 0);
}

TEST_F(KnobTest, EveryMoveOfADragSendsChangedOrNot)
{
    const QPoint a = knobPointFor(30);
    const QPoint b = knobPointFor(90);
    // A press, two moves and a release give four messages, including a repeated 30: unchanged
    // positions still send.
    pressKnob(0, a);
    dragKnob(0, a);
    dragKnob(0, b);
    releaseKnob(0, b);
    EXPECT_EQ(sent(), (ByteList{cc(0, 74, 30), cc(0, 74, 30), cc(0, 74, 90), cc(0, 74, 90)}));
}

TEST_F(KnobTest, MutedStripsKnobsStillSend)
{
    const std::vector<std::pair<const char*, std::function<void()>>> mutings{
        {"muted by its button", [this] { clickMute(5); }},
        {"muted by another strip's solo", [this] { clickSolo(0); }},
    };
    for (const auto& [name, mute] : mutings) {
        SCOPED_TRACE(name);
        // Unmute all clears the previous case's muting, so each way of muting starts from a
        // sounding strip 5.
        m_form->menu()->Unmuteall1->trigger();
        mute();
        ASSERT_EQ(strip(5).Muted, 1);
        clearSent();
        turnKnob(5, 70);
        EXPECT_EQ(sent(), (ByteList{cc(5, 74, 70), cc(5, 74, 70)}));
    }
}

TEST_F(KnobTest, LimitsBoundTurnsButNotARefresh)
{
    KnobPopupMenu* menu = knobs().popupMenu();
    // Knob 20 is strip index 4, row 2, with controller 71. The labels count knobs from 1 (Knob:
    // 21) and start from the defaults 126 and 0.
    enterInPopup(20, menu->SetMax2, "Max Value for Knob: 21", 126, 100);
    enterInPopup(20, menu->SetMin2, "Min Value for Knob: 21", 0, 20);
    EXPECT_EQ(knob(20)->Max(), 100);
    EXPECT_EQ(knob(20)->Min(), 20);
    EXPECT_TRUE(sent().empty()); // setting a limit neither moves nor sends

    // The stops and a sweep right round the dial stay within 20..100.
    const QPoint maxStop(18, 18), minStop(0, 18);
    // Pressing at the maximum stop and releasing at the minimum stop frame 36 moves of 10 degrees
    // each, on a circle of radius 40 around the dial centre (9, 9).
    pressKnob(20, maxStop);
    for (int step = 0; step < 36; ++step) {
        const double a = step * 10 * std::numbers::pi / 180.0;
        dragKnob(20, QPoint(9 + int(40 * std::cos(a)), 9 - int(40 * std::sin(a))));
    }
    releaseKnob(20, minStop);
    const ByteList turned = sent();
    // The press, 36 moves and the release give at least 38 messages. The first and last are
    // clamped to 100 and 20.
    ASSERT_GE(turned.size(), 38u);
    EXPECT_EQ(turned.front(), cc(4, 71, 100));
    EXPECT_EQ(turned.back(), cc(4, 71, 20));
    for (const Bytes& m : turned) {
        EXPECT_GE(m[2], 20);
        EXPECT_LE(m[2], 100);
    }

    // A stored value beyond the limits goes out as it is.
    editStrip(4, [&](StripSettings& r) { r.Knob2Value = 110; });
    clearSent();
    m_form->menu()->SendKnobValues1->trigger();
    // Index 20 falls in the first pass and 64 + 20 in the second. The stored 110 is sent, and the
    // knob is shown at 110, above its maximum of 100.
    EXPECT_EQ(sent()[20], cc(4, 71, 110));
    EXPECT_EQ(sent()[64 + 20], cc(4, 71, 110));
    EXPECT_EQ(knob(20)->Position(), 110);
}

TEST_F(KnobTest, NewControllerIsUsedFromTheNextTurnOnly)
{
    // Knob 19 is strip index 3, row 2. The popup shows its current controller, 71, before 10 is
    // entered.
    enterInPopup(19, knobs().popupMenu()->SetControllerNumber2, "Controller for Knob: 20", 71, 10);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(strip(3).Knob2Controller, 10);
    EXPECT_EQ(strip(3).Knob1Controller, 74); // the other rows keep theirs
    turnKnob(19, 63);
    EXPECT_EQ(sent(), (ByteList{cc(3, 10, 63), cc(3, 10, 63)}));
}

TEST_F(KnobTest, SendKnobValuesSendsEveryKnobTwiceAndShowsIt)
{
    for (int s = 0; s < StripCount; ++s)
        for (int row = 1; row <= KnobRows; ++row) {
            editStrip(s, [&](StripSettings& r) {
                // Each strip and row gets a distinct value s + 20 * row and controller 100 + row,
                // so a message out of order would show.
                r.knobValue(row) = s + 20 * row;
                r.knobController(row) = 100 + row;
            });
        }
    editStrip(6, [&](StripSettings& r) { r.MidiChannel = 12; });
    editStrip(6, [&](StripSettings& r) { r.Muted = 1; }); // knobs do not care
    m_form->menu()->SendKnobValues1->trigger();
    EXPECT_EQ(sent(), refreshOf(m_form->mixer().strips()));
    EXPECT_EQ(statusText(), "Send finished (All Knobs)");
    for (int k : {0, 22, 63}) {
        // For example, knob 22 is strip 6, row 2, giving 6 + 40 = 46, and knob 63 is strip 15, row
        // 4, giving 95.
        const int value = k % 16 + 20 * knobRowOfTag(k);
        EXPECT_EQ(knob(k)->Position(), value);
        EXPECT_EQ(knobs().display(k)->String_(), QString::number(value));
    }
}

TEST_F(KnobTest, ResetKnobValuesRestoresValuesAndControllersButNotLimits)
{
    turnKnob(50, 80);
    editStrip(2, [&](StripSettings& r) { r.Knob1Controller = 5; });
    m_form->mixer().setKnobMaximum(9, 90);
    clearSent();
    m_form->menu()->ResetKnobValues1->trigger();
    const ByteList msgs = sent();
    // Two passes of 64 knobs each make 128 messages.
    ASSERT_EQ(msgs.size(), 128u);
    EXPECT_EQ(msgs, refreshOf(m_form->mixer().strips()));
    // Knob 2 (strip 2, row 1) is back on controller 74 instead of the 5 set above. Knob 50 (strip
    // 2, row 4) goes out as controller 93 with 0.
    EXPECT_EQ(msgs[2], cc(2, 74, 0));
    EXPECT_EQ(msgs[50], cc(2, 93, 0));
    // The maximum of 90 set on knob 9 survives the reset.
    EXPECT_EQ(knob(9)->Max(), 90);
    EXPECT_EQ(knobs().display(50)->String_(), "0");
    EXPECT_EQ(statusText(), "Full Knob-reset done");
}

TEST_F(KnobTest, PopupMenuItemsAndTheKnobItWasOpenedOn)
{
    const KnobPopupMenu* menu = knobs().popupMenu();
    QStringList items;
    for (const QAction* a : menu->actions())
        items << (a->isSeparator() ? "-" : (a->isEnabled() ? "" : "!") + a->text());
    EXPECT_EQ(items, QStringList({"Send Settings", "!Set Knob Label", "-", "Set Max", "Set Min", "-",
                                  "Learn MIDI", "!Forget MIDI"}));
    ASSERT_NE(menu->SendSettings->menu(), nullptr);
    EXPECT_EQ(menu->SendSettings->menu()->actions(), QList<QAction*>{menu->SetControllerNumber2});
    EXPECT_EQ(menu->SetControllerNumber2->text(), "Set Controller Number");

    // A right click opens it on that knob.
    QWidget* window = m_form.get();
    // The right click goes to the window, at the knob's point (9, 9) mapped into window
    // coordinates, so it reaches the knob through normal event delivery.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, knob(42)->mapTo(window, QPoint(9, 9)));
    EXPECT_EQ(menu->Tag, 42);
    EXPECT_EQ(statusText(), "Knob Settings");
    knobs().popupMenu()->close();
    EXPECT_TRUE(sent().empty());
}

TEST_F(KnobTest, PopupsOpenBesideTheKnobByRowAndColumn)
{
    const QPoint origin = m_form->frameGeometry().topLeft();
    struct Case
    {
        int knob;
        QPoint offset;
    };
    // Offsets are measured from the frame's top-left corner. The x offset is 23 + 40 per column
    // (knob % 16). The y offset is 193 + 80 - 40 * (row - 1). Knob 26 is column 10, row 2, giving
    // (423, 233).
    const std::vector<Case> cases{
        {0, {23, 193 + 80}},      // row 1: 80 px below Knob0's top
        {48, {23, 193 - 40}},     // row 4: 40 px above it
        {49, {23 + 40, 193 - 40}}, // one column right
        {26, {23 + 400, 193 + 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        QPoint seen;
        onNextModal([&seen](QWidget* w) {
            seen = w->pos();
            QTest::mouseClick(static_cast<ValuePopup*>(w)->Button1, Qt::LeftButton);
        });
        popup(c.knob, knobs().popupMenu()->SetMin2);
        EXPECT_EQ(seen, origin + c.offset);
    }
}
