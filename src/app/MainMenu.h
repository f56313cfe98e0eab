/*
 * Declares the main window's menu as one QObject whose public QAction pointers are the commands
 * under File, Edit, Options and Help; other code connects to these pointers, and the menu wires no
 * handlers of its own.
 */
#pragma once

#include <QObject>

class QAction;
class QMenuBar;

// The main menu with every caption, shortcut and separator. Sections connect
// themselves to the actions they serve.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    // The action pointers have no initializers here, so every use of them relies on this
    // constructor having set them.
    explicit MainMenu(QMenuBar* bar);

    // &File
    QAction* New1;
    QAction* Open1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* PlayMidiFile1;
    QAction* Exit1;
    // &Edit
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* SendallValues1;
    QAction* SendFaderValues1;
    QAction* SendPanValues1;
    QAction* SendKnobValues1;
    QAction* GSReset1;
    QAction* ResetFaderValues1;
    QAction* CenterPanning1;
    QAction* ResetKnobValues1;
    QAction* ResetMidiChannels1;
    QAction* ResetGroupValues1;
    QAction* ResetLabels1;
    QAction* Unmuteall1;
    QAction* Muteall1;
    QAction* MidiReset1;
    QAction* Panic1;
    // &Options
    QAction* Settings1;
    QAction* FXSettings1;
    QAction* RemoteControl1;
    // The window uses MidiThru1 and StayonTop1 as checkable items: it sets and reads their check
    // marks and listens to toggled.
    QAction* MidiThru1;
    QAction* ControllerBindings1;
    QAction* StayonTop1;
    // &Help
    QAction* HelpIndex1;
    QAction* SystemInformation1;
    QAction* MIDIController1;
    QAction* About1;
};
