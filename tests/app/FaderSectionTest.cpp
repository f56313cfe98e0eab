/*
 * Exercises the console's fader strips: each test drives a fader by mouse drag, by setValue, by
 * its popup menu or through the accessibility interface, then checks the MIDI bytes captured by
 * sent(), the strip's value display, the status line and the stored strip settings.
 * FaderTest::SetUp starts the console and empties the captured output, so each test sees only the
 * messages its own body causes. A dialog opened from a popup item is answered by a callback that
 * the test registers with onNextModal before it triggers the item. Table-driven tests reset mixer
 * state at the top of every row so that one row's setup cannot leak into the next.
 */
#include "ConsoleFixture.h"
#include "FaderPopupMenu.h"
#include "FaderSection.h"
#include "KnobPopupMenu.h"
#include "KnobSection.h"
#include "MainMenu.h"
#include "TCtrlBox.h"
#include "TLabelBox.h"
#include "TQXEdit.h"
#include "TQXSlider.h"
#include "TValBox.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class FaderTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        start();
        // Whatever start() itself put on the output is discarded here, so message counts in the
        // tests cover only what each test body causes.
        clearSent();
    }
    FaderSection& faders() { return *m_form->faders(); }
    TQXSlider* fader(int s) { return faders().fader(s); }

    // Drags strip s's fader with the mouse from its thumb to the value v.
    void drag(int s, int v)
    {
        TQXSlider* f = fader(s);
        // Maps a value to a y coordinate inside the slider. Example with height 200 and range
        // 0..126: span is 176; value 63 gives t = 0.5 and y = 12 + 88 = 100, while the maximum
        // gives y = 12 and the minimum gives y = 188.
        const auto yOf = [f](int value) {
            const double span = f->height() - 8 - 16;
            // t is 0 at the maximum and 1 at the minimum, so larger values lie higher up. A value
            // outside the range gives a t below 0 or above 1, which is a point beyond the ends of
            // the track.
            const double t = double(f->MaximumValue() - value) / double(f->MaximumValue() - f->MinimumValue());
            return int(std::lround(4 + 8 + span * t));
        };
        const int x = f->width() / 2;
        // The press lands where the current value lies, so the gesture starts on the thumb; the
        // move and the release both use the target's y.
        QTest::mousePress(f, Qt::LeftButton, {}, QPoint(x, yOf(f->CurrentValue())));
        QTest::mouseMove(f, QPoint(x, yOf(v)));
        QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(x, yOf(v)));
    }

    // Opens the popup on strip s as a right click does, then runs `item`.
    void popup(int s, QAction* item)
    {
        // This call is what a right click does. The Tag check below makes sure the item about to
        // run acts on strip s and not on a strip from an earlier popup.
        faders().FaderPopupMenuPopup(s);
        EXPECT_EQ(statusText(), "Fader Settings");
        EXPECT_EQ(faders().popupMenu()->Tag, s);
        // trigger() runs the item at once, so any dialog it opens must already have its
        // onNextModal handler registered.
        item->trigger();
    }
};

} // namespace

TEST_F(FaderTest, ADragSendsItsControlChangesShowsTheValueAndWritesTheStatus)
{
    drag(2, 100);
    const ByteList msgs = sent();
    ASSERT_FALSE(msgs.empty());
    // Every report of the drag is sent; the release repeats the final value.
    for (const Bytes& m : msgs) {
        ASSERT_EQ(m.size(), 3u);
        // 0xB2 is a MIDI control change on channel 3, that is, strip index 2.
        EXPECT_EQ(m[0], 0xB2);
        EXPECT_EQ(m[1], 7);
    }
    EXPECT_EQ(msgs.back(), (Bytes{0xB2, 7, 100}));
    // The move has already reached 100, and the release sends 100 again, so the last two messages
    // are equal.
    EXPECT_EQ(msgs[msgs.size() - 2], (Bytes{0xB2, 7, 100}));
    EXPECT_EQ(faders().display(2)->String_(), "100");
    EXPECT_EQ(statusText(), "Channel: 3 Controller(7): 100");
    EXPECT_EQ(strip(2).FaderValue, 100);
}

TEST_F(FaderTest, StripMessagesByState)
{
    struct Case
    {
        const char* name;
        std::function<void(StripSettings&)> setup;
        int strip;
        int value;
        ByteList expected;
        QString status;
    };
    const std::vector<Case> cases{
        {"plain", [](StripSettings&) {}, 2, 100, {{0xB2, 7, 100}}, "Channel: 3 Controller(7): 100"},
        {"muted", [](StripSettings& s) { s.Muted = 1; }, 2, 100, {},
         "Channel: 3 Controller(7): 100 - (muted) sending no data"},
        {"channel 16", [](StripSettings& s) { s.MidiChannel = 15; }, 1, 5, {{0xBF, 7, 5}},
         "Channel: 16 Controller(7): 5"},
        {"controller 11", [](StripSettings& s) { s.FaderController = 11; }, 0, 64, {{0xB0, 11, 64}},
         "Channel: 1 Controller(11): 64"},
        {"program change", [](StripSettings& s) { s.FaderSendType = 0xC0; }, 9, 5, {{0xC9, 5}},
         "Channel: 10 Program Change: 5"},
    };
    // Each row resets the mixer, applies its own setup, parks the fader at 0 and then sets the
    // row's value. Muted rows still write the status line, with a suffix, and still update the
    // display, but they send nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_form->mixer().ResetValuesToDefault(MixerAspect::All);
        editStrip(c.strip, c.setup);
        // Starting from 0 makes the row's value a change of position. Anything this line sends is
        // dropped by the clearSent() that follows.
        fader(c.strip)->setCurrentValue(0);
        clearSent();
        // The "before" marker shows whether a row writes the status line at all. Every row here is
        // expected to replace it.
        m_form->status().show("before");
        fader(c.strip)->setValue(c.value); // a key press: one report
        EXPECT_EQ(sent(), c.expected);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_EQ(faders().display(c.strip)->String_(), QString::number(c.value));
    }
}

TEST_F(FaderTest, ASendTypeFromElsewhereSendsItsStatusAndLeavesTheStatusLine)
{
    // With a send type other than controller or program change, the message keeps the three-byte
    // controller form with that type's high nibble: 0x90 on strip index 4 becomes 0x94, 7, 50. The
    // status line is left unchanged.
    editStrip(4, [&](StripSettings& r) { r.FaderSendType = 0x90; });
    m_form->status().show("before");
    fader(4)->setValue(50);
    EXPECT_EQ(sent(), (ByteList{{0x94, 7, 50}}));
    EXPECT_EQ(statusText(), "before");
}

TEST_F(FaderTest, ProgramChangeThenControllerGivesTheControllerBack)
{
    FaderPopupMenu* menu = faders().popupMenu();
    popup(0, menu->ProgramChange1);
    // While the strip sends program change, the controller number item is disabled. Choosing the
    // mode sends no message.
    EXPECT_FALSE(menu->SetControllerNumber1->isEnabled());
    EXPECT_TRUE(sent().empty());
    fader(0)->setValue(5);
    // A program change carries just two bytes: the status byte 0xC0 for channel 1, then the value
    // as the program number.
    EXPECT_EQ(sent(), (ByteList{{0xC0, 5}}));
    EXPECT_EQ(faders().display(0)->String_(), "5");
    EXPECT_EQ(statusText(), "Channel: 1 Program Change: 5");

    // Choosing program change a second time must not overwrite the saved controller with the state
    // that program change mode left behind. The saved controller therefore stays 7.
    popup(0, menu->ProgramChange1); // twice keeps the first saved controller
    EXPECT_EQ(strip(0).SavedFaderController, 7);
    // Switching back restores the saved controller 7, which the next message shows as 0xB0, 7, 6.
    popup(0, menu->Controller1);
    EXPECT_TRUE(menu->SetControllerNumber1->isEnabled());
    clearSent();
    fader(0)->setValue(6);
    EXPECT_EQ(sent(), (ByteList{{0xB0, 7, 6}}));
}

TEST_F(FaderTest, MidiChannelItemChangesTheNextMessageOnly)
{
    // Item 15 selects channel 16. Choosing it only stores the channel; the first message on that
    // channel, 0xBF, is sent by the next move.
    popup(1, faders().popupMenu()->channelItems[15]);
    EXPECT_TRUE(sent().empty());
    fader(1)->setValue(3);
    EXPECT_EQ(sent(), (ByteList{{0xBF, 7, 3}}));
}

TEST_F(FaderTest, SetMaxLimitsADragAndResetFaderValuesRestoresTheRange)
{
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<TValBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Label1->text(), "Max Value for Fader: 4");
        EXPECT_EQ(box->SpinEdit1->value(), 126);
        // The dialog opens at the current maximum, 126, and will not accept a higher number.
        EXPECT_EQ(box->SpinEdit1->maximum(), 126); // 127 cannot be entered
        box->SpinEdit1->setValue(100);
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    popup(3, faders().popupMenu()->SetMax1);
    EXPECT_EQ(fader(3)->MaximumValue(), 100);
    // With the maximum now at 100, yOf(126) gives a negative t and so a point above the track. The
    // slider stops at its maximum, and the last message carries 100.
    drag(3, 126);
    EXPECT_EQ(sent().back(), (Bytes{0xB3, 7, 100}));

    // The reset restores the full range and puts the stored value back to 0.
    m_form->menu()->ResetFaderValues1->trigger();
    EXPECT_EQ(fader(3)->MaximumValue(), 126);
    EXPECT_EQ(statusText(), "Default Fader Positions");
    EXPECT_EQ(strip(3).FaderValue, 0);
}

TEST_F(FaderTest, ControllerPopupStoresIntoTheStripAndSendsNothing)
{
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<TCtrlBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Label1->text(), "Controller for Fader: 6");
        EXPECT_EQ(box->SpinEdit1->value(), 7);
        box->SpinEdit1->setValue(11);
        // Enter in the number field does not close the popup.
        QTest::keyClick(box->SpinEdit1, Qt::Key_Return);
        EXPECT_TRUE(box->isVisible());
        QTest::mouseClick(box->Button1, Qt::LeftButton);
    });
    popup(5, faders().popupMenu()->SetControllerNumber1);
    EXPECT_EQ(strip(5).FaderController, 11);
    EXPECT_TRUE(sent().empty());
}

// Escape leaves every value popup with nothing applied, whatever was typed
// into it: a mistaken "Set Max" can be abandoned.
TEST_F(FaderTest, EscapeLeavesEveryPopupWithoutApplying)
{
    KnobSection& knobs = *m_form->knobs();
    // Each factory returns a closure that opens the popup for one fader or knob and runs one item.
    // Opening is deferred until the row has registered its modal handler.
    const auto onFader = [this](int s, QAction* item) {
        return [this, s, item] {
            faders().FaderPopupMenuPopup(s);
            item->trigger();
        };
    };
    const auto onKnob = [&knobs](int k, QAction* item) {
        return [&knobs, k, item] {
            knobs.KnobPopupMenuPopup(k);
            item->trigger();
        };
    };
    // What each popup edits, read back.
    const auto faderState = [this](int s) {
        const Mixer::Fader& f = m_form->mixer().fader(s);
        return QStringLiteral("%1..%2 cc%3 %4")
            .arg(f.minimum)
            .arg(f.maximum)
            .arg(strip(s).FaderController)
            .arg(m_form->mixer().channelLabel(s));
    };
    const auto knobState = [this](int k) {
        const Mixer::Knob& knob = m_form->mixer().knob(k);
        return QStringLiteral("%1..%2 cc%3")
            .arg(knob.minimum)
            .arg(knob.maximum)
            .arg(strip(k % StripCount).knobController(knobRowOfTag(k)));
    };
    FaderPopupMenu* faderMenu = faders().popupMenu();
    KnobPopupMenu* knobMenu = knobs.popupMenu();
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::function<QString()> state;
    } cases[] = {
        {"fader Set Max", onFader(3, faderMenu->SetMax1), [&] { return faderState(3); }},
        {"fader Set Min", onFader(4, faderMenu->SetMin1), [&] { return faderState(4); }},
        {"fader controller", onFader(5, faderMenu->SetControllerNumber1), [&] { return faderState(5); }},
        {"fader label", onFader(6, faderMenu->ChannelLabel1), [&] { return faderState(6); }},
        {"knob Set Max", onKnob(20, knobMenu->SetMax2), [&] { return knobState(20); }},
        {"knob Set Min", onKnob(21, knobMenu->SetMin2), [&] { return knobState(21); }},
        {"knob controller", onKnob(22, knobMenu->SetControllerNumber2), [&] { return knobState(22); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.state();
        bool typed = false;
        onNextModal([&typed](QWidget* w) {
            // A spin box gets 60, or 61 if it already shows 60, so the typed value always differs
            // from the stored one. A label box gets text instead. A dialog with neither returns
            // early with typed left false, and the EXPECT_TRUE(typed) check then fails.
            if (auto* spin = w->findChild<QSpinBox*>())
                spin->setValue(spin->value() == 60 ? 61 : 60);
            else if (auto* edit = w->findChild<QLineEdit*>())
                edit->setText(QStringLiteral("Mistake"));
            else
                return;
            typed = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        c.open();
        EXPECT_TRUE(typed);
        EXPECT_EQ(c.state(), before);
        // A dialog left open after Escape would still be the active modal widget at this point.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed it";
    }
    // Across all seven rows, nothing reaches the output: neither opening a popup nor leaving it
    // with Escape sends anything.
    EXPECT_TRUE(sent().empty());
}

TEST_F(FaderTest, PopupsOpenBesideTheFader)
{
    const QPoint origin = m_form->frameGeometry().topLeft();
    QPoint seen;
    onNextModal([&seen](QWidget* w) {
        seen = w->pos();
        // Button1 closes the dialog, so the popup call below can return and the position can be
        // compared.
        QTest::mouseClick(static_cast<ValuePopup*>(w)->Button1, Qt::LeftButton);
    });
    popup(7, faders().popupMenu()->SetMin1);
    // The dialog's position is measured from the window frame's top-left corner and moves 40
    // pixels for each strip. For strip 7 the offset is (16 + 280, 534).
    EXPECT_EQ(seen, origin + QPoint(16 + 40 * 7, 384 + 150));
}

TEST_F(FaderTest, LabelPopupKeepsThirtyCharactersAndResetLabelsRestoresTheDefault)
{
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<TLabelBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Label1->text(), "Label for Fader: 1");
        EXPECT_EQ(box->Edit1->text(), "Fader 1");
        // Forty characters are typed, but only the first 30 are kept. The label and the fader's
        // tooltip both receive the shortened text.
        box->Edit1->setText(QString(40, 'x'));
        QTest::keyClick(box->Edit1, Qt::Key_Return); // Enter closes the label popup
    });
    popup(0, faders().popupMenu()->ChannelLabel1);
    EXPECT_EQ(m_form->mixer().channelLabel(0), QString(30, 'x'));
    EXPECT_EQ(fader(0)->toolTip(), QString(30, 'x'));

    m_form->menu()->ResetLabels1->trigger();
    EXPECT_EQ(fader(0)->toolTip(), "Fader 1");
    EXPECT_EQ(statusText(), "Default Labels");
}

TEST_F(FaderTest, ALabelIsTypedAtOnceWhenThePopupOpens)
{
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<TLabelBox*>(w);
        ASSERT_NE(box, nullptr);
        // No click into the field: the popup's keyboard focus is there.
        QWidget* typed = box->focusWidget();
        // Focus starts in the text field, so keystrokes sent to the focus widget reach Edit1
        // without a click.
        ASSERT_EQ(typed, box->Edit1);
        QTest::keyClicks(typed, QStringLiteral("Bass"));
        QTest::keyClick(typed, Qt::Key_Return);
    });
    popup(2, faders().popupMenu()->ChannelLabel1);
    EXPECT_EQ(m_form->mixer().channelLabel(2), "Bass");
    EXPECT_EQ(fader(2)->toolTip(), "Bass");
}

TEST_F(FaderTest, SendAndResetCommands)
{
    editStrip(3, [&](StripSettings& r) { r.Muted = 1; });
    editStrip(5, [&](StripSettings& r) { r.FaderValue = 44; });
    m_form->menu()->SendFaderValues1->trigger();
    const ByteList msgs = sent();
    // Sixteen strips, minus the muted strip 3, leaves 15 messages.
    ASSERT_EQ(msgs.size(), 15u); // the muted strip sends nothing
    // Because strip 3 is skipped, the messages come from strips 0, 1, 2, 4 and 5 in that order, so
    // strip 5's message is at index 4.
    EXPECT_EQ(msgs[4], (Bytes{0xB5, 7, 44}));
    EXPECT_EQ(faders().display(5)->String_(), "44");
    EXPECT_EQ(fader(5)->CurrentValue(), 44);
    EXPECT_EQ(statusText(), "Send finished (Fader)");

    editStrip(0, [&](StripSettings& r) { r.MidiChannel = 4; });
    editStrip(8, [&](StripSettings& r) { r.MidiChannel = 11; });
    clearSent();
    // Resetting gives each strip the channel equal to its index: strip 0 gets 0 and strip 8 gets
    // 8. The reset sends no message.
    m_form->menu()->ResetMidiChannels1->trigger();
    EXPECT_EQ(strip(0).MidiChannel, 0);
    EXPECT_EQ(strip(8).MidiChannel, 8);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(statusText(), "Default Midi Channels");
}

TEST_F(FaderTest, FaderExposesItsValueToAssistiveTechnology)
{
    EXPECT_EQ(fader(2)->accessibleName(), "Fader 3");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(fader(2));
    ASSERT_NE(iface, nullptr);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    // A value set through the accessibility interface takes the same path as a move and sends its
    // control change.
    value->setCurrentValue(77);
    EXPECT_EQ(value->currentValue().toInt(), 77);
    EXPECT_EQ(sent(), (ByteList{{0xB2, 7, 77}}));
}

TEST_F(FaderTest, PlayTestNotePlaysMiddleCOnTheStripsChannelUnlessMuted)
{
    struct Case
    {
        const char* name;
        int strip;
        void (*gesture)(Mixer&);
        ByteList sent;
        const char* status;
    };
    // A solo mutes every other strip, which is why strip index 3 is silent while strip index 4
    // solos.
    const Case cases[] = {
        {"strip 1", 0, [](Mixer&) {}, {{0x90, 60, 100}, {0x80, 60, 0}}, "Channel: 1 Test note"},
        {"strip 2 on channel 10", 1, [](Mixer& m) { m.setMidiChannel(1, 9); },
         {{0x99, 60, 100}, {0x89, 60, 0}}, "Channel: 10 Test note"},
        {"strip 3 muted", 2, [](Mixer& m) { m.mute(2, true); }, {}, "Strip 3 is muted: no test note"},
        {"strip 4 while strip 5 solos", 3, [](Mixer& m) { m.solo(4, true); }, {},
         "Strip 4 is muted: no test note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mutes from the previous row are cleared, and then the row's gesture sets its own.
        m_form->mixer().setAllMutes(false);
        c.gesture(m_form->mixer());
        clearSent();
        popup(c.strip, faders().popupMenu()->PlayTestNote1);
        EXPECT_EQ(statusText(), QLatin1String(c.status));
        // The Note Off follows on its own, even if the strip is muted by then.
        if (!c.sent.empty())
            m_form->mixer().mute(c.strip, true);
        // Waits past the test note's length so its Note Off has time to arrive.
        QTest::qWait(Mixer::TestNoteLength + 100);
        ByteList notes;
        for (const Bytes& m : sent())
            if ((m[0] & 0xE0) == 0x80)
                notes.push_back(m);
        EXPECT_EQ(notes, c.sent);
    }
    EXPECT_TRUE(faders().popupMenu()->PlayTestNote1->isEnabled());
}
