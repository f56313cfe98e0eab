/*
 * Drives the settings dialog through its widgets and through simulated keys and clicks. It checks
 * the layout, the port lists and what the dialog hands back. Each test builds a TSettingsBox from
 * port name lists and a Choices value taken from current(), shows it, acts on it and reads
 * chosen(). The tests expect chosen() to change only when OK closes the dialog. The registration
 * buttons are checked with FakeRegistrar, whose function records each call and returns a fixed
 * answer; an empty answer means success. Several tests wait for the window to be exposed or active
 * before keys and focus behave as they would on screen.
 */
#include "TSettingsBox.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {
using Choices = TSettingsBox::Choices;

// Three outputs put the remembered output, index 1, in the middle, so that Down or a typed letter
// can move the selection past it.
const QStringList ThreeOutputs{QStringLiteral("Midi Through Port-0"), QStringLiteral("cap"),
                               QStringLiteral("FLUID Synth")};
const QStringList TwoInputs{QStringLiteral("Keyboard"), QStringLiteral("Pads")};

// These are the remembered choices most tests start from: input 0 and output 1, with the names
// those indexes have in TwoInputs and ThreeOutputs, so each index and its name agree.
Choices current()
{
    Choices c;
    c.SelectedMidiInput = 0;
    c.SelectedMidiOutput = 1;
    c.selectedMidiInputName = QStringLiteral("Keyboard");
    c.selectedMidiOutputName = QStringLiteral("cap");
    return c;
}

// A registrar that records its calls and answers with a fixed result.
struct FakeRegistrar
{
    QString answer;
    std::vector<bool> calls;
    // The lambda captures this, so the registrar must outlive every dialog that holds the
    // function; each test declares the registrar before the box, so the registrar is destroyed
    // after it.
    TSettingsBox::Registrar fn()
    {
        return [this](bool reg) {
            calls.push_back(reg);
            return answer;
        };
    }
};
} // namespace

TEST(TSettingsBox, OpensAsTheWindowDesignHasIt)
{
    TSettingsBox box(TwoInputs, ThreeOutputs, current(), {});
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(box.size(), QSize(329, 210));
    // Midi is tab 0, yet the General page, tab 1, is the current one when the dialog opens.
    EXPECT_EQ(box.PageControl1->currentWidget(), box.TabSheet2) << "General comes first";
    EXPECT_EQ(box.PageControl1->tabText(0), QStringLiteral("Midi"));
    EXPECT_EQ(box.PageControl1->tabText(1), QStringLiteral("General"));
    // The drag mode check box is present but disabled.
    EXPECT_FALSE(box.CheckBox2->isEnabled());
    EXPECT_EQ(box.CheckBox2->text(), QStringLiteral("Enable easy drag mode"));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("Filetype:"));
    EXPECT_TRUE(box.Label4->text().isEmpty());
    EXPECT_EQ(box.cmbInput->toolTip(), QStringLiteral("What arrives here goes on to the output, and the strips follow it"));
    EXPECT_EQ(box.cmbCardDriver->itemText(0), QStringLiteral("GS synth on MIDI output"));
    EXPECT_EQ(box.cmbCardDriver->itemText(1), QStringLiteral("None"));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(TSettingsBox, ListsThePortsByIndexAndSelectsTheRememberedOnes)
{
    struct Case
    {
        const char* what;
        QStringList inputs;
        QStringList outputs;
        int input;
        int output;
        int shownInput;
        int shownOutput;
    };
    // shownInput and shownOutput are the expected current indexes. Each is -1 whenever its list is
    // empty or the remembered index falls outside it, as with 5 of 2 inputs, 3 of 3 outputs (valid
    // indexes are 0 to 2) or any negative index.
    const Case cases[] = {
        {"second of three outputs", TwoInputs, ThreeOutputs, 1, 1, 1, 1},
        {"first of each", TwoInputs, ThreeOutputs, 0, 0, 0, 0},
        {"no input ports", {}, ThreeOutputs, 0, 2, -1, 2},
        {"no ports at all", {}, {}, 0, 0, -1, -1},
        {"remembered indexes beyond the lists", TwoInputs, ThreeOutputs, 5, 3, -1, -1},
        {"negative indexes", TwoInputs, ThreeOutputs, -1, -2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choices given = current();
        given.SelectedMidiInput = c.input;
        given.SelectedMidiOutput = c.output;
        TSettingsBox box(c.inputs, c.outputs, given, {});
        box.show();
        EXPECT_TRUE(box.isVisible());
        // A wrong list length makes this ASSERT end the whole test, not only this case, so the
        // item loops below never read past the end of a list.
        ASSERT_EQ(box.cmbOutput->count(), c.outputs.size());
        for (int i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(box.cmbOutput->itemText(i), c.outputs.at(i));
        ASSERT_EQ(box.cmbInput->count(), c.inputs.size());
        for (int i = 0; i < c.inputs.size(); ++i)
            EXPECT_EQ(box.cmbInput->itemText(i), c.inputs.at(i));
        EXPECT_EQ(box.cmbInput->currentIndex(), c.shownInput);
        EXPECT_EQ(box.cmbOutput->currentIndex(), c.shownOutput);
    }
}

// The user picks the third output and the second input, switches the
// oscillators on and the effects driver off, then leaves the dialog.
TEST(TSettingsBox, OnlyOkHandsBackTheChoices)
{
    enum class Leave { Ok, Cancel, Escape, CloseBox };
    struct Case
    {
        const char* what;
        Leave leave;
        bool changes;
    };
    const Case cases[] = {
        {"OK", Leave::Ok, true},
        {"Cancel", Leave::Cancel, false},
        {"Escape", Leave::Escape, false},
        {"the close box", Leave::CloseBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSettingsBox box(TwoInputs, ThreeOutputs, current(), {});
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // Down moves the output from the remembered 1 to 2 and the input from 0 to 1; the OK case
        // below expects exactly these ports.
        QTest::keyClick(box.cmbOutput, Qt::Key_Down);
        QTest::keyClick(box.cmbInput, Qt::Key_Down);
        // On the box itself: the check box spans the page, its text does not.
        QTest::mouseClick(box.chkOscillators, Qt::LeftButton, {},
                          QPoint(8, box.chkOscillators->height() / 2));
        // Down on the driver list leads to the value "none" that the OK case expects in
        // cardDriver.
        QTest::keyClick(box.cmbCardDriver, Qt::Key_Down);
        // If a simulated input did not take effect, these ASSERTs stop the test rather than let
        // the exit checks report misleading results.
        ASSERT_EQ(box.cmbOutput->currentIndex(), 2);
        ASSERT_TRUE(box.chkOscillators->isChecked());

        switch (c.leave) {
        case Leave::Ok:
            QTest::mouseClick(box.Button2, Qt::LeftButton);
            break;
        case Leave::Cancel:
            QTest::mouseClick(box.Button1, Qt::LeftButton);
            break;
        case Leave::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case Leave::CloseBox:
            box.close();
            break;
        }
        // Every way out hides the dialog; only OK may also change what chosen() reports.
        EXPECT_FALSE(box.isVisible());

        Choices expected = current();
        if (c.changes) {
            expected.SelectedMidiInput = 1;
            expected.selectedMidiInputName = QStringLiteral("Pads");
            expected.SelectedMidiOutput = 2;
            expected.selectedMidiOutputName = QStringLiteral("FLUID Synth");
            expected.enableOscillators = true;
            expected.cardDriver = QStringLiteral("none");
        }
        // For the three other exits, chosen() must still equal current(), even though the widgets
        // show the new picks.
        const Choices got = box.chosen();
        EXPECT_EQ(got.SelectedMidiInput, expected.SelectedMidiInput);
        EXPECT_EQ(got.selectedMidiInputName, expected.selectedMidiInputName);
        EXPECT_EQ(got.SelectedMidiOutput, expected.SelectedMidiOutput);
        EXPECT_EQ(got.selectedMidiOutputName, expected.selectedMidiOutputName);
        EXPECT_EQ(got.enableOscillators, expected.enableOscillators);
        EXPECT_EQ(got.cardDriver, expected.cardDriver);
    }
}

// A remembered port that is not listed now (unplugged) shows no selection;
// OK without choosing another keeps it, so it is found again by name later.
TEST(TSettingsBox, OkKeepsARememberedPortThatIsNotListed)
{
    Choices given = current();
    // Index 4 lies beyond the three outputs, so nothing can be selected; the name is what the
    // dialog keeps and displays.
    given.SelectedMidiOutput = 4;
    given.selectedMidiOutputName = QStringLiteral("Gone Synth");
    TSettingsBox box(TwoInputs, ThreeOutputs, given, {});
    box.show();
    EXPECT_EQ(box.cmbOutput->currentIndex(), -1);
    EXPECT_EQ(box.cmbOutput->accessibleDescription(), QStringLiteral("Not available: Gone Synth"));
    // Only the start of the placeholder is checked, so the wording after it is left free.
    EXPECT_TRUE(box.cmbOutput->placeholderText().startsWith(QStringLiteral("Not available")));
    QTest::mouseClick(box.Button2, Qt::LeftButton);
    // The whole value is compared: index 4 and the unlisted name both come back unchanged.
    EXPECT_EQ(box.chosen(), given);
}

TEST(TSettingsBox, AnInputListWithoutInputStaysDisabledAndKeepsTheRememberedInput)
{
    TSettingsBox box(TwoInputs, ThreeOutputs, current(), {});
    // disableInput is called before show(), and its text becomes the tool tip of the input list.
    box.disableInput(QStringLiteral("MIDI input is not available"));
    box.show();
    EXPECT_FALSE(box.cmbInput->isEnabled());
    EXPECT_EQ(box.cmbInput->toolTip(), QStringLiteral("MIDI input is not available"));
    QTest::mouseClick(box.Button2, Qt::LeftButton);
    // With the list disabled, OK keeps the remembered index 0 and its name.
    EXPECT_EQ(box.chosen().SelectedMidiInput, 0);
    EXPECT_EQ(box.chosen().selectedMidiInputName, QStringLiteral("Keyboard"));
}

// The controller's lists start with "None", keep a remembered port that is
// gone, hand back names only after OK, and fit in the box.
TEST(TSettingsBox, ControllerPortsAreChosenByNameOrNone)
{
    Choices given = current();
    given.controllerFeedbackName = QStringLiteral("Fader Box (unplugged)");
    TSettingsBox box(TwoInputs, ThreeOutputs, given, {});
    // The controller ports are given after construction, in lists of their own; the box puts
    // "None" at index 0 ahead of them.
    box.setControllerPorts({QStringLiteral("Knob Box"), QStringLiteral("Fader Box")}, ThreeOutputs);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.cmbControllerInput->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(box.cmbControllerInput->currentIndex(), 0);
    // The remembered feedback name is not among the given outputs, yet it is shown as the current
    // text.
    EXPECT_EQ(box.cmbControllerFeedback->currentText(), QStringLiteral("Fader Box (unplugged)"));
    // The Midi page, TabSheet1, is made current and events are processed, so the layout settles
    // before the controller widgets are measured.
    box.PageControl1->setCurrentWidget(box.TabSheet1);
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(box.cmbControllerInput), static_cast<QWidget*>(box.cmbControllerFeedback),
                       static_cast<QWidget*>(box.lblControllerFeedback)}) {
        // Each widget's rectangle, mapped into dialog coordinates, must lie inside the dialog, and
        // each widget must be at least as tall as its minimum size hint.
        EXPECT_TRUE(box.rect().contains(QRect(w->mapTo(&box, QPoint(0, 0)), w->size())));
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
    }
    // Index 2 is "Fader Box", because 0 is "None" and 1 is "Knob Box".
    box.cmbControllerInput->setCurrentIndex(2);
    EXPECT_EQ(box.chosen(), given) << "nothing before OK";
    QTest::mouseClick(box.Button2, Qt::LeftButton);
    EXPECT_EQ(box.chosen().controllerInputName, QStringLiteral("Fader Box"));
    EXPECT_EQ(box.chosen().controllerFeedbackName, QStringLiteral("Fader Box (unplugged)"));
}

TEST(TSettingsBox, RegisterAndUnregisterSayDoneOnlyWhenTheStepSucceeded)
{
    struct Case
    {
        const char* what;
        bool registerButton;
        QString answer;
        QString label;
    };
    // A non-empty registrar answer means the step failed, and that answer is the text the error
    // message must show; an empty answer means success.
    const QString failure = QStringLiteral(
        "Could not write /home/u/.local/share/mime/packages/x.xml: Permission denied");
    // Register is Button3 and Unregister is Button4. Their success labels differ, but both show
    // the same label on failure.
    const Case cases[] = {
        {"Register", true, {}, QStringLiteral("done")},
        {"Unregister", false, {}, QStringLiteral("deleted.")},
        {"Register failing", true, failure, QStringLiteral("failed")},
        {"Unregister failing", false, failure, QStringLiteral("failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRegistrar registrar{c.answer, {}};
        TSettingsBox box(TwoInputs, ThreeOutputs, current(), registrar.fn());
        box.show();
        // Each click calls the registrar exactly once, with true for register and false for
        // unregister.
        QTest::mouseClick(c.registerButton ? box.Button3 : box.Button4, Qt::LeftButton);
        EXPECT_EQ(registrar.calls, std::vector<bool>{c.registerButton});
        EXPECT_EQ(box.Label4->text(), c.label);
        // The error box is looked up as a child of the dialog by its object name, and accept()
        // dismisses it before the next case.
        auto* error = box.findChild<QMessageBox*>(QStringLiteral("RegistrationError"));
        if (c.answer.isEmpty()) {
            EXPECT_EQ(error, nullptr);
        } else {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->text(), c.answer) << "the message names what failed";
            error->accept();
        }
        EXPECT_TRUE(box.isVisible()) << "registering never closes the dialog";
    }
}

TEST(TSettingsBox, RegisteringTwiceSaysDoneEachTime)
{
    // Default construction gives an empty answer, so every step succeeds.
    FakeRegistrar registrar;
    TSettingsBox box(TwoInputs, ThreeOutputs, current(), registrar.fn());
    box.show();
    QTest::mouseClick(box.Button4, Qt::LeftButton);
    QTest::mouseClick(box.Button3, Qt::LeftButton);
    QTest::mouseClick(box.Button3, Qt::LeftButton);
    // After one unregister and two registers, the label reflects only the last step and says
    // "done" again on the repeat.
    EXPECT_EQ(registrar.calls, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(box.Label4->text(), QStringLiteral("done"));
}

TEST(TSettingsBox, EveryControlHasAnAccessibleNameAndRoomForItsText)
{
    // Long port names, and a remembered one that is not listed, must not
    // squeeze the labels out of the page.
    const QStringList longNames{
        QStringLiteral("FLUID Synth (qsynth):Synth input port with a very long name indeed"),
        QStringLiteral("Midi Through Port-0")};
    Choices given = current();
    // Index 5 is beyond the two listed inputs, so for that list the dialog has only the long
    // remembered name.
    given.SelectedMidiInput = 5;
    given.selectedMidiInputName = QStringLiteral("A keyboard that has been unplugged a while ago");
    TSettingsBox box(longNames, longNames, given, {});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Each page is visited in turn, because widgets on hidden pages are not visible and are
    // skipped below; events are processed after each switch so the page gets laid out.
    for (int page = 0; page < box.PageControl1->count(); ++page) {
        box.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        for (QWidget* w : box.findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            // Interactive widgets must have a non-empty accessible name. Labels and group boxes
            // need none and are checked only for size and placement.
            const bool control = qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                                 qobject_cast<QPushButton*>(w) || qobject_cast<QTabWidget*>(w);
            if (control) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                ASSERT_NE(a, nullptr);
                EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
            }
            if (control || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) {
                SCOPED_TRACE(w->objectName().toStdString());
                // A widget narrower or shorter than its minimum size hint would clip its text, and
                // its rectangle mapped into dialog coordinates must also stay inside the dialog.
                const QSize need = w->minimumSizeHint();
                EXPECT_GE(w->width(), need.width());
                EXPECT_GE(w->height(), need.height());
                const QRect inDialog(w->mapTo(&box, QPoint(0, 0)), w->size());
                EXPECT_TRUE(box.rect().contains(inDialog)) << "inside the dialog";
            }
        }
    }
}

// Without a mouse: the page tabs have the keyboard first, Left shows "Midi",
// and the lists are reached with Tab or Shift+Tab; a letter picks a port and
// Return is OK.
TEST(TSettingsBox, TheKeyboardReachesTheOutputListFromThePageTabs)
{
    struct Case
    {
        const char* what;
        bool inputEnabled;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> walk;
    };
    // With the input list enabled, Tab visits the input list and then the output list; a disabled
    // list takes no focus, so one Tab is enough. Three Shift+Tabs pass Cancel and OK and land on
    // the output list.
    const Case cases[] = {
        {"Tab past the input list", true, {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}}},
        {"Tab with the input list disabled", false, {{Qt::Key_Tab, {}}}},
        {"Shift+Tab back past Cancel and OK",
         false,
         {{Qt::Key_Tab, Qt::ShiftModifier},
          {Qt::Key_Tab, Qt::ShiftModifier},
          {Qt::Key_Tab, Qt::ShiftModifier}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSettingsBox box(TwoInputs, ThreeOutputs, current(), {});
        if (!c.inputEnabled)
            box.disableInput(QStringLiteral("No input"));
        box.show();
        // The test waits for activation, not only exposure, because keyboard focus goes only to an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        // The page tab bar holds focus when the dialog opens, and Left moves from General (tab 1)
        // to Midi (tab 0).
        ASSERT_EQ(QApplication::focusWidget(), box.PageControl1->tabBar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(box.PageControl1->currentWidget(), box.TabSheet1);
        for (const auto& [key, modifiers] : c.walk)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        ASSERT_EQ(QApplication::focusWidget(), box.cmbOutput);
        // F picks the only output starting with F, index 2 in ThreeOutputs. Return then accepts
        // the dialog, so the result is Accepted and index 2 is handed back.
        QTest::keyClick(box.cmbOutput, Qt::Key_F);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(box.chosen().SelectedMidiOutput, 2);
    }
}
