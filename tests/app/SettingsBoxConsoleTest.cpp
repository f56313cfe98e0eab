/*
 * Drives the Settings dialog of a started console through its menu item and checks what each way
 * of leaving it does to the MIDI output and input, the port display, the status line and the
 * stored settings. ConsoleFixture supplies the form, a fake MIDI backend whose port list can
 * change at any moment, the settings file and the list of sent messages. settings() arms a handler
 * for the next modal window and triggers the menu item, and the handler runs the test's lambda
 * inside the open dialog. Cases cover ports that shift or vanish while the dialog is up or between
 * runs, finding a port by name, file-type registration, and a backend that answers opens later.
 */
#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "Mixer.h"
#include "TMidiOutput.h"
#include "TQXEdit.h"
#include "TSettingsBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <functional>

namespace {
// Port names handed to the fake backend at start; most cases choose the third, index 2.
const std::vector<std::string> ThreePorts{"Midi Through", "cap", "FLUID Synth"};

// What the test does inside the open dialog; the console's state at that
// moment is checked too.
using InDialog = std::function<void(TSettingsBox&)>;
} // namespace

// Adds a way into the dialog and a reader for the settings file to the console fixture.
class SettingsConsoleTest : public ConsoleFixture
{
protected:
    // Opens "Settings" from the menu and runs `action` in it.
    void settings(InDialog action)
    {
        // The handler is armed before the trigger below, so it is in place when the dialog
        // appears.
        onNextModal([this, action](QWidget* w) {
            auto* box = qobject_cast<TSettingsBox*>(w);
            ASSERT_NE(box, nullptr);
            // Sampled before the action, so it records whether the output was open at the moment
            // the dialog came up.
            m_openWhileShown = m_form->MidiOutput1->isOpen();
            action(*box);
            // An action that did not close the dialog is cancelled here, so no call leaves a
            // dialog behind.
            if (box->isVisible())
                box->reject();
        });
        m_form->menu()->Settings1->trigger();
    }

    // Opens the file anew as INI for each read; a missing key gives an invalid QVariant, which
    // toInt reads as 0 and toString as empty.
    QVariant stored(const char* key) const
    {
        return QSettings(settingsFile(), QSettings::IniFormat).value(QLatin1String(key));
    }

    // Starts true, so if the handler never ran, the check that it is false fails.
    bool m_openWhileShown = true;
};

TEST_F(SettingsConsoleTest, CtrlEOpensSettingsWithThePortsListedAndTheOneInUseSelected)
{
    start(ThreePorts);
    EXPECT_EQ(m_form->menu()->Settings1->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QStringList listed;
    // -2 is outside anything currentIndex returns (-1 means no selection), so a handler that never
    // ran can be told apart.
    int selected = -2;
    bool inputEnabled = true;
    settings([&](TSettingsBox& box) {
        for (int i = 0; i < box.cmbOutput->count(); ++i)
            listed << box.cmbOutput->itemText(i);
        selected = box.cmbOutput->currentIndex();
        inputEnabled = box.cmbInput->isEnabled();
    });
    EXPECT_EQ(listed, (QStringList{"Midi Through", "cap", "FLUID Synth"}));
    // A first start uses the console's own port, which is not listed.
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(inputEnabled) << "no MIDI input to list";
    EXPECT_FALSE(m_openWhileShown) << "ports are closed while the dialog is up";
    EXPECT_TRUE(m_form->MidiOutput1->isOpen()) << "and open again after it";
}

TEST_F(SettingsConsoleTest, OnlyOkChangesThePortTheDisplayAndTheStoredChoice)
{
    // Three ways out of the dialog; only OK is expected to apply what was changed inside it.
    enum class Leave { Ok, Cancel, Escape };
    struct Case
    {
        const char* what;
        Leave leave;
        int port;
        const char* shown;
    };
    // OK applies index 2 and shows its name; Cancel and Escape keep the console's own port, whose
    // id is -1.
    const Case cases[] = {
        {"OK", Leave::Ok, 2, "FLUID Synth"},
        {"Cancel", Leave::Cancel, -1, "Tarnovelle Out"},
        {"Escape", Leave::Escape, -1, "Tarnovelle Out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file and restarting gives each row a first start, so no row sees what an
        // earlier row stored.
        QFile::remove(settingsFile());
        restart(ThreePorts);
        settings([&](TSettingsBox& box) {
            box.cmbOutput->setCurrentIndex(2);
            // The oscillator box is changed too, so the stored enableOscillators value shows
            // whether the dialog's other settings were applied.
            box.chkOscillators->setChecked(true);
            switch (c.leave) {
            case Leave::Ok: QTest::mouseClick(box.Button2, Qt::LeftButton); break;
            case Leave::Cancel: QTest::mouseClick(box.Button1, Qt::LeftButton); break;
            case Leave::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
            }
        });
        EXPECT_TRUE(m_form->MidiOutput1->isOpen());
        // DeviceID, the backend's opened index and SelectedMidiOutput must agree: 2 after OK, -1
        // for the console's own port.
        EXPECT_EQ(m_form->MidiOutput1->DeviceID(), c.port);
        EXPECT_EQ(m_midi->openedIndex(), c.port);
        EXPECT_EQ(m_form->MidiOutText->String_(), QLatin1String(c.shown));
        EXPECT_EQ(m_form->SelectedMidiOutput, c.port);
        // Stored at once on OK; a cancelled choice is never stored.
        EXPECT_EQ(stored("selectedMidiOutput").toInt(), c.port);
        EXPECT_EQ(stored("selectedMidiOutputName").toString(), QLatin1String(c.shown));
        EXPECT_EQ(stored("enableOscillators").toBool(), c.leave == Leave::Ok);

        // Every later message goes to the port in use.
        clearSent();
        // A move of strip 0's fader to 90 must give exactly one control change 7 (level) on the
        // first channel, status 0xB0.
        m_form->mixer().moveFader(0, 90);
        EXPECT_EQ(sent(), (ByteList{{0xB0, 7, 90}}));
        // Closing writes the settings again, which is why the file is read once more below.
        m_form->close();
        EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("selectedMidiOutput").toInt(),
                  c.port)
            << "the close stores what is in use, not a cancelled choice";
    }
}

// The lists are built when the dialog opens, from the ports there are then.
TEST_F(SettingsConsoleTest, TheListShowsThePortsOfTheMomentItOpens)
{
    // The console starts with one port, and the backend gains three more before the dialog opens.
    start({"A"});
    m_midi->setPorts({"A", "B", "C", "D"});
    int count = 0;
    settings([&](TSettingsBox& box) {
        count = box.cmbOutput->count();
        // Index 3 exists only in a list built when the dialog opened, so getting "D" here shows
        // the list was rebuilt at that moment.
        box.cmbOutput->setCurrentIndex(3);
        QTest::mouseClick(box.Button2, Qt::LeftButton);
    });
    EXPECT_EQ(count, 4);
    EXPECT_EQ(m_form->MidiOutput1->ProductName(), "D");
    EXPECT_EQ(m_form->MidiOutText->String_(), "D");
}

// Ports that come and go while the dialog is up: the chosen port is found by
// its name, and one that has gone is never replaced by its neighbour.
TEST_F(SettingsConsoleTest, AChosenPortThatHasGoneFallsBackToTheVirtualPortAndSaysSo)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> whileOpen;
        int expectId;
        const char* shown;
    };
    // In the first row the chosen third port sits at index 1 of the new list, so id 1 is expected;
    // in the second row index 2 no longer exists, and in the third no port does.
    const Case cases[] = {
        {"the chosen port moved up", {"cap", "FLUID Synth"}, 1, "FLUID Synth"},
        {"the chosen port has gone", {"Midi Through", "cap"}, -1, "Tarnovelle Out"},
        {"every port has gone", {}, -1, "Tarnovelle Out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settingsFile());
        restart(ThreePorts);
        settings([&](TSettingsBox& box) {
            box.cmbOutput->setCurrentIndex(2);
            // The list changes after the selection and before OK, so what was chosen by index must
            // be found by name when it is applied.
            m_midi->setPorts(c.whileOpen);
            QTest::mouseClick(box.Button2, Qt::LeftButton);
        });
        EXPECT_TRUE(m_form->MidiOutput1->isOpen()) << "never left without an output";
        EXPECT_EQ(m_form->MidiOutput1->DeviceID(), c.expectId);
        EXPECT_EQ(m_form->MidiOutText->String_(), QLatin1String(c.shown));
        // Only when the console's own port is used must the status name both the lost port and
        // that fallback.
        if (c.expectId == -1) {
            EXPECT_TRUE(statusText().contains("\"FLUID Synth\" is not available")) << statusText().toStdString();
            EXPECT_TRUE(statusText().contains("Tarnovelle Out"));
            // The choice is kept, so the port is found when it returns.
            EXPECT_EQ(m_form->SelectedMidiOutputName, "FLUID Synth");
        }
    }
}

TEST_F(SettingsConsoleTest, CancelFindsThePortInUseAgainByItsName)
{
    start(ThreePorts);
    settings([&](TSettingsBox& box) {
        // Index 1, the second port, is put in use by OK.
        box.cmbOutput->setCurrentIndex(1);
        QTest::mouseClick(box.Button2, Qt::LeftButton);
    });
    ASSERT_EQ(m_form->MidiOutput1->ProductName(), "cap");
    settings([&](TSettingsBox& box) {
        m_midi->setPorts({"cap", "FLUID Synth"}); // "Midi Through" unplugged meanwhile
        QTest::mouseClick(box.Button1, Qt::LeftButton);
    });
    // With the first port unplugged, the port in use now sits at index 0; Cancel reopens it there,
    // found by its name rather than by its old index 1.
    EXPECT_EQ(m_form->MidiOutput1->DeviceID(), 0);
    EXPECT_EQ(m_form->MidiOutput1->ProductName(), "cap");
    EXPECT_EQ(m_midi->openedIndex(), 0);
}

TEST_F(SettingsConsoleTest, ARememberedNameWinsOverAShiftedIndexAtStart)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> ports;
        int expectId;
        const char* shown;
    };
    const Case cases[] = {
        {"same place", {"A", "B", "cap"}, 2, "cap"},
        {"moved down after an unplug", {"A", "cap"}, 1, "cap"},
        {"gone: its index is another port's", {"A", "B", "D"}, -1, "Tarnovelle Out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile::remove(settingsFile());
            // Kept in its own scope, so the QSettings destructor writes the file before restart
            // reads it.
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue("Version", 220199060);
            s.setValue("selectedMidiOutput", 2);
            s.setValue("selectedMidiOutputName", "cap");
        }
        // Remembered as index 2 with name "cap": in place it stays at 2, after an unplug it is
        // found at 1, and where another port holds index 2 the console's own port opens instead.
        restart(c.ports);
        EXPECT_TRUE(m_form->MidiOutput1->isOpen());
        EXPECT_EQ(m_form->MidiOutput1->DeviceID(), c.expectId);
        EXPECT_EQ(m_form->MidiOutText->String_(), QLatin1String(c.shown));
        if (c.expectId == -1) {
            EXPECT_TRUE(statusText().contains("MIDI output \"cap\" is not available"))
                << statusText().toStdString();
        }
        // Closing writes the settings; the remembered name must survive even when its port was
        // missing at start.
        m_form->close();
        EXPECT_EQ(stored("selectedMidiOutputName").toString(), "cap") << "kept for its return";
    }
}

TEST_F(SettingsConsoleTest, TheFirstRunRegistersTheFileTypeOnce)
{
    start(ThreePorts);
    // Each entry records one registration call, true for register; the first start makes exactly
    // one.
    EXPECT_EQ(m_registrations, std::vector<bool>{true});
    // Later starts that keep the settings file make no further call.
    restart(ThreePorts);
    restart(ThreePorts);
    EXPECT_EQ(m_registrations, std::vector<bool>{true});

    // Removing the file makes the next start a first start again, this time with a failing
    // registration answer.
    QFile::remove(settingsFile());
    m_registrations.clear();
    m_registrationAnswer = "Could not write /x/mime/packages/tarnovelle-mixer.xml: Disk full";
    restart(ThreePorts);
    EXPECT_EQ(m_registrations, std::vector<bool>{true});
    EXPECT_TRUE(statusText().startsWith("The mixer file type was not registered: Could not write"))
        << statusText().toStdString();
    // A failed registration is only reported in the status line; the form stays enabled and its
    // output open.
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_TRUE(m_form->MidiOutput1->isOpen());
}

TEST_F(SettingsConsoleTest, RegisterAndUnregisterInTheDialogReachTheDesktop)
{
    start(ThreePorts);
    m_registrations.clear();
    QString afterRegister, afterUnregister;
    settings([&](TSettingsBox& box) {
        // Button3 registers and Button4 unregisters; Label4 is read straight after each click to
        // catch each outcome.
        QTest::mouseClick(box.Button3, Qt::LeftButton);
        afterRegister = box.Label4->text();
        QTest::mouseClick(box.Button4, Qt::LeftButton);
        afterUnregister = box.Label4->text();
        // Leaving by Cancel does not undo either call: both reached the desktop, in order.
        QTest::mouseClick(box.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(m_registrations, (std::vector<bool>{true, false}));
    EXPECT_EQ(afterRegister, "done");
    EXPECT_EQ(afterUnregister, "deleted.");
}

// The input list chooses the input opened beside the output: OK opens and
// stores it, Cancel keeps the one before; the list's tooltip says nothing
// reads it yet.
TEST_F(SettingsConsoleTest, TheInputListChoosesTheInputOpenedBesideTheOutput)
{
    // Each run starts a fresh form with two inputs, picks the second input and leaves by OK or by
    // Cancel.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QFile::remove(settingsFile());
        // The form from the previous run is closed and released before start builds another.
        if (m_form)
            m_form->close();
        m_form.reset();
        start(ThreePorts, {"Keys", "Pads"});
        // At start the first input, index 0, is the one open.
        ASSERT_EQ(m_midiIn->openedIndex(), 0);
        QStringList listed;
        bool enabled = false;
        settings([&](TSettingsBox& box) {
            for (int i = 0; i < box.cmbInput->count(); ++i)
                listed << box.cmbInput->itemText(i);
            enabled = box.cmbInput->isEnabled();
            EXPECT_EQ(box.cmbInput->toolTip(), QStringLiteral("What arrives here goes on to the output, and the strips follow it"));
            box.cmbInput->setCurrentIndex(1);
            QTest::mouseClick(ok ? box.Button2 : box.Button1, Qt::LeftButton);
        });
        EXPECT_EQ(listed, (QStringList{"Keys", "Pads"}));
        EXPECT_TRUE(enabled);
        // OK opens index 1; Cancel keeps index 0.
        const int expected = ok ? 1 : 0;
        EXPECT_TRUE(m_midiIn->isOpen()) << "opened again however the dialog closes";
        EXPECT_EQ(m_midiIn->openedIndex(), expected);
        EXPECT_EQ(m_form->SelectedMidiInput, expected);
        if (ok) {
            EXPECT_EQ(stored("selectedMidiInputName").toString(), QStringLiteral("Pads"));
        }
    }
}

// On a stack that answers opens later (JACK): the port display says
// "opening..." until the answer; Panic reaches the port being left once it
// has opened again, before the new port opens; a new port that fails to
// open gives way to the console's own.
TEST_F(SettingsConsoleTest, OnAStackThatAnswersLaterThePortIsOpeningUntilItHasAnswered)
{
    start(ThreePorts);
    // From here on, opens wait for answerOpen, so each step below can inspect the state in
    // between.
    m_midi->setAnswersLater(true);
    // Each answer is followed by processEvents, so the console handles it before the checks run.
    const auto answer = [this](const char* error) {
        m_midi->answerOpen(error);
        QCoreApplication::processEvents();
    };
    settings([&](TSettingsBox& box) {
        box.cmbOutput->setCurrentIndex(2);
        QTest::mouseClick(box.Button2, Qt::LeftButton);
    });
    // The console's own port, left behind, is opening for its Panic.
    EXPECT_EQ(m_midi->openedIndex(), MidiBackend::VirtualPort);
    // Nothing is sent while the left port is still opening.
    EXPECT_TRUE(sent().empty());
    clearSent();
    // Once the console's port answers, Panic goes to it as control change 123 on each of the 16
    // channels, and the chosen port, index 2, begins opening.
    answer("");
    ByteList panic;
    for (int channel = 0; channel < 16; ++channel)
        panic.push_back({static_cast<unsigned char>(0xB0 + channel), 123, 0});
    EXPECT_EQ(sent(), panic);
    EXPECT_EQ(m_midi->openedIndex(), 2);
    // Index 2 has not answered yet.
    EXPECT_EQ(m_form->MidiOutText->String_(), "opening...");

    struct Case
    {
        const char* what;
        const char* error;
        const char* shown;
        const char* status;
    };
    const Case cases[] = {
        {"opened", "", "FLUID Synth", nullptr},
        {"failed", "MIDI output FLUID Synth has gone", "Tarnovelle Out",
         "MIDI output FLUID Synth could not be opened: using Tarnovelle Out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row finds the port still opening from above; later rows close and reopen the
        // devices to get back to that state.
        if (!m_form->MidiOutput1->isOpening()) {
            m_form->CloseDevs();
            m_form->OpenDevs();
        }
        ASSERT_TRUE(m_form->MidiOutput1->isOpening());
        // Held while opening: it leaves if this port opens, and goes with it
        // if it fails.
        clearSent();
        // A fader move made while the port is opening is held, not sent.
        m_form->mixer().moveFader(0, 91);
        EXPECT_TRUE(sent().empty());
        answer(c.error);
        // On failure the status says so, and the console's own port starts opening, which needs
        // its own answer.
        if (c.status) {
            EXPECT_EQ(statusText(), QLatin1String(c.status));
            // The console's own port answers later too.
            EXPECT_EQ(m_form->MidiOutText->String_(), "opening...");
            answer("");
        }
        EXPECT_EQ(m_form->MidiOutText->String_(), QLatin1String(c.shown));
        EXPECT_TRUE(m_form->MidiOutput1->isOpen());
        EXPECT_FALSE(m_form->MidiOutput1->isOpening());
        // After a successful open the held level 91 goes out before 92; after a failure the held
        // move is dropped and only 92 is sent.
        m_form->mixer().moveFader(0, 92);
        if (c.status)
            EXPECT_EQ(sent(), (ByteList{{0xB0, 7, 92}}));
        else
            EXPECT_EQ(sent(), (ByteList{{0xB0, 7, 91}, {0xB0, 7, 92}}));
    }
}
