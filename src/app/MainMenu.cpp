/*
 * Creates the File, Edit, Options and Help menus on a menu bar and keeps each action in a public
 * member. MainMenu is parented to the bar, so the bar deletes it. Some items start disabled and
 * two are checkable; no action is connected here, so what each one does is decided where these
 * members are used.
 */
#include "MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
// An empty key sequence leaves the action without a shortcut. A window-context shortcut fires only
// while the window holding the menu bar is active.
QAction* item(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {},
              bool enabled = true)
{
    QAction* a = menu->addAction(caption);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setEnabled(enabled);
    return a;
}
} // namespace

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar)
{
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    New1 = item(file, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1 = item(file, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    // Save starts disabled, unlike New, Open and Save As.
    Save1 = item(file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), false);
    SaveAs1 = item(file, QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    // Enabled while the output can take the player's sends.
    PlayMidiFile1 = item(file, QStringLiteral("&Play MIDI File..."), {}, false);
    file->addSeparator();
    Exit1 = item(file, QStringLiteral("E&xit"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    // Cut, Copy and Paste start disabled.
    Cut1 = item(edit, QStringLiteral("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), false);
    Copy1 = item(edit, QStringLiteral("C&opy"), QKeySequence(Qt::CTRL | Qt::Key_C), false);
    Paste1 = item(edit, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), false);
    edit->addSeparator();
    // The Insert key alone, with no modifier, triggers this action.
    SendallValues1 = item(edit, QStringLiteral("Send all &Values"), QKeySequence(Qt::Key_Insert));
    SendFaderValues1 = item(edit, QStringLiteral("Send &Fader Values"));
    SendPanValues1 = item(edit, QStringLiteral("Send &Pan Values"));
    SendKnobValues1 = item(edit, QStringLiteral("Send &Knob Values"));
    edit->addSeparator();
    GSReset1 = item(edit, QStringLiteral("&Reset all Values"), QKeySequence(Qt::CTRL | Qt::Key_R));
    ResetFaderValues1 = item(edit, QStringLiteral("R&eset Fader Values"));
    CenterPanning1 = item(edit, QStringLiteral("Center Pa&nning"));
    ResetKnobValues1 = item(edit, QStringLiteral("Reset Kno&b Values"));
    ResetMidiChannels1 = item(edit, QStringLiteral("Reset Midi C&hannels"));
    ResetGroupValues1 = item(edit, QStringLiteral("Reset &Group Values"));
    ResetLabels1 = item(edit, QStringLiteral("Reset &Labels"));
    Unmuteall1 = item(edit, QStringLiteral("&Unmute all"), QKeySequence(Qt::CTRL | Qt::Key_U));
    Muteall1 = item(edit, QStringLiteral("&Mute all"), QKeySequence(Qt::CTRL | Qt::Key_M));
    edit->addSeparator();
    MidiReset1 = item(edit, QStringLiteral("Rese&t All Controllers"), QKeySequence(Qt::Key_F12));
    Panic1 = item(edit, QStringLiteral("Pan&ic"));

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    Settings1 = item(options, QStringLiteral("S&ettings..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    FXSettings1 = item(options, QStringLiteral("&FX Settings..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    RemoteControl1 = item(options, QStringLiteral("&Remote Control..."));
    ControllerBindings1 = item(options, QStringLiteral("Controller &Bindings..."));
    options->addSeparator();
    // The checked state is kept by the action itself; nothing here sets or reads it.
    MidiThru1 = item(options, QStringLiteral("MIDI &Thru"));
    MidiThru1->setCheckable(true);
    StayonTop1 = item(options, QStringLiteral("&Stay On Top"), QKeySequence(Qt::CTRL | Qt::Key_T));
    StayonTop1->setCheckable(true);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    // Help Index starts disabled and has no shortcut.
    HelpIndex1 = item(help, QStringLiteral("&Help Index..."), {}, false);
    SystemInformation1 = item(help, QStringLiteral("&System Information..."));
    MIDIController1 = item(help, QStringLiteral("MIDI &Controller..."), QKeySequence(Qt::Key_F11));
    help->addSeparator();
    About1 = item(help, QStringLiteral("&About..."), QKeySequence(Qt::Key_F2));
}
