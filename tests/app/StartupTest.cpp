/*
 * Tests start-up and shutdown of the console window against an INI settings file and a list of
 * fake MIDI output names. ConsoleFixture's start() and restart() build the form from those names,
 * and each test writes the settings file before the call, reads it afterwards, or both, through
 * QSettings. A stored Version of 220199060 keeps the stored values, while any other Version gets
 * the defaults written over it. Broken or unwritable settings must still end with an enabled
 * window and an open output. The rest checks the resolution warning, failing sends, off-screen
 * placement, the accessible status line and the cardDriver setting.
 */
#include "ConsoleFixture.h"
#include "ConsoleSettings.h"
#include "FaderSection.h"
#include "MainMenu.h"
#include "TMidiOutput.h"
#include "TQXEdit.h"
#include "TQXSlider.h"

#include <QAction>
#include <QAccessible>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QSettings>

using StartupTest = ConsoleFixture;

TEST_F(StartupTest, FirstRunWritesTheDefaultsAndTheHighestCardPortWins)
{
    // Both index 1 and index 3 look like card ports, and index 3 is chosen; the lowercase name at
    // index 4 is not picked.
    start({"Midi Through", "ZPK64L MIDI Play", "Other", "ZPK64XL MIDI Play", "zpk64s midi play"});
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_EQ(m_form->SelectedMidiOutput, 3);
    EXPECT_EQ(m_form->MidiOutput1->DeviceID(), 3);
    EXPECT_TRUE(m_form->MidiOutput1->isOpen());
    EXPECT_EQ(m_form->MidiOutText->String_(), "ZPK64XL MIDI Play");

    QSettings s(settingsFile(), QSettings::IniFormat);
    // A first run writes every key below, with StayOnTop stored as a number and enableOscillators
    // as the text "false".
    EXPECT_EQ(s.value("Version").toInt(), 220199060);
    EXPECT_EQ(s.value("WindowTop").toInt(), 20);
    EXPECT_EQ(s.value("WindowLeft").toInt(), 200);
    EXPECT_EQ(s.value("lastDir").toString(), "");
    EXPECT_EQ(s.value("StayOnTop").toInt(), 0);
    EXPECT_EQ(s.value("selectedMidiInput").toInt(), 0);
    EXPECT_EQ(s.value("selectedMidiOutput").toInt(), 3);
    EXPECT_EQ(s.value("cardDriver").toString(), "gs");
    EXPECT_EQ(s.value("enableOscillators").toString(), "false");
    // Start-up sends nothing and leaves the design state on the displays.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(m_form->faders()->display(0)->String_(), "---");
}

TEST_F(StartupTest, StoredSettingsWinOverTheScan)
{
    {
        // The inner scope destroys the QSettings object, which writes its values to the file
        // before start() reads it.
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("Version", 220199060);
        s.setValue("selectedMidiOutput", 2);
        s.setValue("WindowTop", 33);
        s.setValue("WindowLeft", 44);
        s.setValue("lastDir", "/music/sets/");
    }
    // Index 0 looks like a card port, but the stored index 2 ("B") is used instead of the scan.
    start({"ZPK64XL MIDI Play", "A", "B"});
    EXPECT_EQ(m_form->SelectedMidiOutput, 2);
    EXPECT_EQ(m_form->MidiOutput1->ProductName(), "B");
    EXPECT_EQ(m_form->initialDirectory(), "/music/sets/");
    // pos() is (x, y), so x comes from WindowLeft (44) and y from WindowTop (33).
    EXPECT_EQ(m_form->pos(), QPoint(44, 33));
}

TEST_F(StartupTest, AnotherReleaseGetsTheDefaultsWrittenOverIt)
{
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        // Version 1 is not the current number, so the stored output index and StayOnTop are
        // dropped and the defaults are written.
        s.setValue("Version", 1);
        s.setValue("selectedMidiOutput", 1);
        s.setValue("StayOnTop", 1);
    }
    start({"A", "B"});
    // No card port and no built-in synth: the console's own port, never the
    // first port (on ALSA that is Midi Through, which plays nothing).
    EXPECT_EQ(m_form->SelectedMidiOutput, -1);
    EXPECT_EQ(m_form->MidiOutput1->ProductName(), "Tarnovelle Out");
    EXPECT_FALSE(m_form->menu()->StayonTop1->isChecked());
    QSettings s(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Version").toInt(), 220199060);
    EXPECT_EQ(s.value("StayOnTop").toInt(), 0);
}

// Whatever the stored state, the start-up ends usable: window enabled, some
// output open (the console's own virtual port when the stored one is gone).
TEST_F(StartupTest, BadStoredStateStillEndsUsable)
{
    // Each case writes its bytes as the whole settings file, or no file when they are empty, and
    // restarts with the given port names; every case here expects the virtual port. The garbage
    // case passes its length, 12, so the zero byte at its start does not cut it short.
    struct Case
    {
        const char* name;
        QByteArray file;
        std::vector<std::string> ports;
        bool expectVirtual;
    };
    const std::vector<Case> cases{
        {"index out of range", "[General]\nVersion=220199060\nselectedMidiOutput=7\n", {"A", "B"}, true},
        {"negative index", "[General]\nVersion=220199060\nselectedMidiOutput=-5\n", {"A"}, true},
        {"no ports at all", "", {}, true},
        {"wrong types", "[General]\nVersion=220199060\nselectedMidiOutput=abc\nWindowTop=x\nStayOnTop=yes\n",
         {"A"}, true},
        {"garbage file", QByteArray("\x00\xff\x01[[[===\n\x7f", 12), {"A"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps a case with no bytes from reading the previous case's
        // file.
        QFile::remove(settingsFile());
        if (!c.file.isEmpty()) {
            QFile f(settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        restart(c.ports);
        EXPECT_TRUE(m_form->isEnabled());
        EXPECT_TRUE(m_form->MidiOutput1->isOpen());
        // A DeviceID of -1 is how the virtual port shows; any real port index would fail the cases
        // that expect it.
        EXPECT_EQ(m_form->MidiOutput1->DeviceID() == -1, c.expectVirtual);
        if (c.expectVirtual) {
            EXPECT_EQ(m_form->MidiOutText->String_(), "Tarnovelle Out");
        }
    }
}

TEST_F(StartupTest, ClosingWritesTheSixValuesAndStayOnTopSurvivesARestart)
{
    start({"A", "B", "C"});
    // The fields are set directly, without the menus, so that close() alone has to write them to
    // the file.
    m_form->SelectedMidiOutput = 2;
    m_form->SelectedMidiOutputName = "C";
    m_form->LastDirectory = "/home/me/sets/";
    // Triggering the item both checks it and sets the stay-on-top window flag.
    m_form->menu()->StayonTop1->trigger();
    EXPECT_TRUE(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_form->close();
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("StayOnTop").toInt(), 1);
        EXPECT_EQ(s.value("lastDir").toString(), "/home/me/sets/");
        EXPECT_EQ(s.value("selectedMidiOutput").toInt(), 2);
    }
    // The restart reads the file that close() wrote: the item comes back checked, the flag is set
    // again and port 2 reopens.
    restart({"A", "B", "C"});
    EXPECT_TRUE(m_form->menu()->StayonTop1->isChecked());
    EXPECT_TRUE(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(m_form->MidiOutput1->DeviceID(), 2);
}

TEST_F(StartupTest, AnUnwritableStoreDoesNotStopStartOrClose)
{
    // Creating a plain file named "blocked" means the settings path under it can never be created,
    // so every write to the store fails.
    const QString dirAsFile = m_dir.filePath("blocked");
    QFile(dirAsFile).open(QIODevice::WriteOnly);
    auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"A"});
    ConsoleOptions o;
    o.backend = std::move(backend);
    o.settingsFile = dirAsFile + "/Tarnovelle.conf"; // parent is a file
    o.splash = false;
    // warn discards both of its strings, and registerFiletype returns an empty string whatever
    // flag it gets.
    o.warn = [](const QString&, const QString&) {};
    o.registerFiletype = [](bool) { return QString(); };
    TForm1 form(std::move(o));
    // This form is built by hand rather than through start(), so FormCreate is called here.
    form.FormCreate();
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(form.MidiOutput1->isOpen());
    EXPECT_TRUE(form.close());
}

TEST(ResolutionWarning, OnlyWhenBothSidesAreSmall)
{
    struct Case { QSize size; bool warn; };
    // A warning needs both sides short, under 1024 wide and under 768 high: 1024x600 and 1023x768
    // each have one side at full size, while 800x600 and 1023x767 are short on both.
    for (Case c : {Case{{1024, 600}, false}, {{800, 600}, true}, {{1023, 767}, true},
                   {{1023, 768}, false}, {{1920, 1080}, false}})
        EXPECT_EQ(TForm1::needsResolutionWarning(c.size), c.warn) << c.size.width() << "x" << c.size.height();
}

TEST_F(StartupTest, AFailingSendWritesOneStatusLineAndNeverThrows)
{
    start();
    // After this call every send fails with the given text, which must end up on the status line.
    m_midi->failSends("Port vanished");
    TQXSlider* f = m_form->faders()->fader(2);
    // Fader 2 is the third channel, so the text reads "Channel: 3", followed by controller 7 and
    // the value 90.
    f->setValue(90); // a key press or screen reader move
    EXPECT_TRUE(statusText().startsWith("Channel: 3 Controller(7): 90"));
    EXPECT_TRUE(statusText().contains("Port vanished"));
    // Even with sends failing, the next move still reaches the mixer's strip state.
    f->setValue(91);
    EXPECT_EQ(m_form->mixer().strip(2).FaderValue, 91);
}

TEST_F(StartupTest, AStoredPlaceOffEveryScreenOpensTheWindowOnAScreen)
{
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("Version", 220199060);
        s.setValue("WindowTop", -99999);
        s.setValue("WindowLeft", 999999);
    }
    start();
    // The window frame only has to overlap the primary screen's available area somewhere, not lie
    // wholly inside it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(m_form->frameGeometry()))
        << m_form->frameGeometry().x() << "," << m_form->frameGeometry().y();
}

TEST_F(StartupTest, TheStatusLineIsReadByItsTextThroughAccessibility)
{
    start();
    auto* line = m_form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusText"));
    ASSERT_NE(line, nullptr);
    m_form->menu()->Panic1->trigger();
    QCoreApplication::processEvents(); // the line shows once the command is over
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(spoken, nullptr);
    // The accessible name carries the same text as the label, so a screen reader speaks the status
    // line itself.
    EXPECT_EQ(spoken->text(QAccessible::Name), "Send finished (All notes off)");
    EXPECT_EQ(line->text(), statusText());
}

TEST(CardDriverSetting, OnlyNoneTurnsTheGsSynthOff)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.conf");
    // A nullptr means the key is absent. Only the exact text "none" reads back as none: "None", an
    // empty value and "42" all give "gs".
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "gs"}, {"gs", "gs"}, {"none", "none"}, {"None", "gs"}, {"", "gs"}, {"42", "gs"},
    };
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored ? stored : "(missing)");
        {
            QSettings s(file, QSettings::IniFormat);
            // Clearing the store means each case starts with only its own key, or with no key at
            // all.
            s.clear();
            if (stored)
                s.setValue("cardDriver", stored);
        }
        const ConsoleSettings settings(file);
        EXPECT_EQ(settings.cardDriver(), read);
        // The single getter and the full read must agree on the value.
        EXPECT_EQ(settings.read({}).cardDriver, read);
    }
}
