#pragma once

#include <QMenu>

#include <array>

class QAction;

// The popup of every fader: send type, MIDI channel, label and range. Tag
// holds the strip the menu was opened on.
class FaderPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit FaderPopupMenu(QWidget* parent = nullptr);

    int Tag = 0;

    QAction* SendType1;
    QAction* Note1;
    QAction* ProgramChange1;
    QAction* Controller1;
    QAction* NRPN1;
    QAction* Sysec1;
    QAction* SetControllerNumber1;
    QAction* MidiChannel1;
    std::array<QAction*, 16> channelItems{}; // "1" .. "16"
    QAction* ChannelLabel1;
    QAction* SetMax1;
    QAction* SetMin1;
    // Plays a short middle C on the strip's channel.
    QAction* PlayTestNote1;
};
