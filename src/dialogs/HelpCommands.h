#pragma once

#include <QObject>

class QWidget;
class TAboutBox;
class TMIDICtrlBox;

// The Help menu's dialogs. Each opens modal over the main window, without
// blocking the caller, and deletes itself when closed.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    explicit HelpCommands(QWidget* mainWindow);

    // "MIDI Controller", right edge on the main window's right edge, top on
    // its top.
    TMIDICtrlBox* MIDIController1Click();
    // The about box, centred on the screen.
    TAboutBox* About1Click();

private:
    QWidget* m_mainWindow;
};
