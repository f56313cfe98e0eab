#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "StatusLine.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

#include <optional>

namespace {

class MenuCommandsTest : public ConsoleFixture
{
protected:
    QSet<QWidget*> shownWindows() const
    {
        QSet<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.insert(w);
        return shown;
    }
};

// What choosing one item does on a console fresh from its defaults.
struct Effect
{
    QAction* MainMenu::*item;
    // The status line after it; empty: the line it found is left as it was.
    const char* status;
    // How many messages leave, and the first and last of them (empty: any).
    std::size_t messages;
    Bytes first;
    Bytes last;
    // The window it opens (class and title); none when empty.
    const char* windowClass;
    const char* windowTitle;
    // It turns the window's stay-on-top on.
    bool staysOnTop;
};

Bytes gsReverbTime0()
{
    // The first parameter the effects dialog's opening sends (reverb time 0)
    // as the GS driver puts it on the output.
    return {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x34, 0x00, 0x0B, 0xF7};
}

const Bytes knob1First{0xB0, 74, 0};
const Bytes fader1{0xB0, 7, 0};
const Bytes pan1{0xB0, 10, 63};
const Bytes pan16{0xBF, 10, 63};

std::vector<Effect> effects()
{
    return {
        {&MainMenu::New1, "New Mixer File", 160, knob1First, pan16, nullptr, nullptr, false},
        {&MainMenu::Open1, "", 0, {}, {}, "QFileDialog", "Open", false},
        {&MainMenu::SaveAs1, "", 0, {}, {}, "QFileDialog", "Save As", false},
        // What it plays is tried with songs of the test's own (SongPlayerTest).
        {&MainMenu::PlayMidiFile1, "", 0, {}, {}, "QFileDialog", "Play MIDI File", false},
        {&MainMenu::SendallValues1, "Send finished (All Values)", 160, knob1First, pan16, nullptr, nullptr, false},
        {&MainMenu::SendFaderValues1, "Send finished (Fader)", 16, fader1, {0xBF, 7, 0}, nullptr, nullptr, false},
        {&MainMenu::SendPanValues1, "Send finished (Panning)", 16, pan1, pan16, nullptr, nullptr, false},
        {&MainMenu::SendKnobValues1, "Send finished (All Knobs)", 128, knob1First, {0xBF, 93, 0}, nullptr, nullptr,
         false},
        {&MainMenu::GSReset1, "Full Reset done", 160, knob1First, pan16, nullptr, nullptr, false},
        {&MainMenu::ResetFaderValues1, "Default Fader Positions", 16, fader1, {0xBF, 7, 0}, nullptr, nullptr, false},
        {&MainMenu::CenterPanning1, "Default Panning", 16, pan1, pan16, nullptr, nullptr, false},
        {&MainMenu::ResetKnobValues1, "Full Knob-reset done", 128, knob1First, {0xBF, 93, 0}, nullptr, nullptr,
         false},
        {&MainMenu::ResetMidiChannels1, "Default Midi Channels", 0, {}, {}, nullptr, nullptr, false},
        {&MainMenu::ResetGroupValues1, "Full Fadergroup-reset done", 0, {}, {}, nullptr, nullptr, false},
        {&MainMenu::ResetLabels1, "Default Labels", 0, {}, {}, nullptr, nullptr, false},
        {&MainMenu::Unmuteall1, "Unmute done", 16, fader1, {0xBF, 7, 0}, nullptr, nullptr, false},
        {&MainMenu::Muteall1, "Mute done", 16, fader1, {0xBF, 7, 0}, nullptr, nullptr, false},
        {&MainMenu::MidiReset1, "Send finished (Reset all Controllers)", 80, {0xB0, 99, 127}, {0xBF, 123, 0},
         nullptr, nullptr, false},
        {&MainMenu::Panic1, "Send finished (All notes off)", 16, {0xB0, 123, 0}, {0xBF, 123, 0}, nullptr, nullptr,
         false},
        {&MainMenu::Settings1, "", 0, {}, {}, "TSettingsBox", "Settings", false},
        {&MainMenu::FXSettings1, "", 18, gsReverbTime0(), {}, "TFXSettingsBox", "General FX Settings", false},
        {&MainMenu::RemoteControl1, "", 0, {}, {}, "TRemoteBox", "Remote Control", false},
        {&MainMenu::ControllerBindings1, "", 0, {}, {}, "TBindingsBox", "Controller Bindings", false},
        {&MainMenu::StayonTop1, "", 0, {}, {}, nullptr, nullptr, true},
        // What it lets pass is tried with arriving messages (ThruFollowTest).
        {&MainMenu::MidiThru1, "", 0, {}, {}, nullptr, nullptr, false},
        {&MainMenu::SystemInformation1, "", 0, {}, {}, "TSysInfoBox", "System Information", false},
        {&MainMenu::MIDIController1, "", 0, {}, {}, "TMIDICtrlBox", "MIDI Controller", false},
        {&MainMenu::About1, "", 0, {}, {}, "TAboutBox", "About Tarnovelle", false},
    };
}

} // namespace

// Each enabled item does what it is for: it sends its messages, writes its
// exact status line, opens its window or keeps the window on top. Windows it
// opens are closed again on sight. Every enabled item has its row here.
TEST_F(MenuCommandsTest, EveryEnabledItemHasItsOwnEffect)
{
    start();
    const std::vector<Effect> table = effects();
    MainMenu& menu = *m_form->menu();

    for (QAction* top : m_form->menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            // Exit ends the console; its close sequence is tried on its own.
            if (item->isSeparator() || !item->isEnabled() || item == menu.Exit1)
                continue;
            const bool listed = std::any_of(table.begin(), table.end(),
                                            [&](const Effect& e) { return menu.*e.item == item; });
            EXPECT_TRUE(listed) << item->text().toStdString() << " has no expected effect";
        }
    }

    const QSet<QWidget*> before = shownWindows();
    const QString untouched = QStringLiteral("(menu test)");
    for (const Effect& e : table) {
        QAction* item = menu.*e.item;
        SCOPED_TRACE(item->text().toStdString());
        ASSERT_TRUE(item->isEnabled());
        m_form->mixer().ResetValuesToDefault(MixerAspect::All);
        clearSent();
        m_form->status().show(untouched);
        const bool onTop = m_form->windowFlags() & Qt::WindowStaysOnTopHint;

        // A modal window is noted and closed as soon as it shows.
        std::optional<std::pair<QString, QString>> opened;
        QTimer cancel;
        cancel.setInterval(5);
        QObject::connect(&cancel, &QTimer::timeout, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
                opened = {QString::fromLatin1(w->metaObject()->className()), w->windowTitle()};
                w->close();
            }
        });
        cancel.start();
        item->trigger();
        cancel.stop();
        QApplication::processEvents();
        for (QWidget* w : shownWindows() - before) {
            if (!opened)
                opened = {QString::fromLatin1(w->metaObject()->className()), w->windowTitle()};
            w->close();
        }

        const ByteList msgs = sent();
        EXPECT_EQ(msgs.size(), e.messages);
        if (!e.first.empty() && !msgs.empty()) {
            EXPECT_EQ(msgs.front(), e.first);
        }
        if (!e.last.empty() && !msgs.empty()) {
            EXPECT_EQ(msgs.back(), e.last);
        }
        EXPECT_EQ(statusText(), *e.status ? QString::fromLatin1(e.status) : untouched);
        if (e.windowClass) {
            ASSERT_TRUE(opened.has_value()) << "no window opened";
            EXPECT_EQ(opened->first, QString::fromLatin1(e.windowClass));
            EXPECT_EQ(opened->second, QString::fromLatin1(e.windowTitle));
        } else {
            EXPECT_FALSE(opened.has_value()) << opened->first.toStdString() << " opened";
        }
        const bool nowOnTop = m_form->windowFlags() & Qt::WindowStaysOnTopHint;
        EXPECT_EQ(nowOnTop, onTop != e.staysOnTop);
        if (nowOnTop != onTop)
            item->trigger(); // back as it was
    }
}
