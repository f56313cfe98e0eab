/*
 * Builds the fader popup's fixed tree: a Send Settings submenu, a Midi Channel submenu of sixteen
 * numbered items, then the label, range and test-note items. Each QAction is kept in a public
 * field so FaderSection can connect it; nothing is connected here.
 */
#include "FaderPopupMenu.h"

FaderPopupMenu::FaderPopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("FaderPopupMenu"));
    QMenu* send = addMenu(QStringLiteral("Send Settings"));
    SendType1 = send->menuAction();
    Note1 = send->addAction(QStringLiteral("Note"));
    // Note, NRPN and Sysex are created disabled, and no code shown here enables them.
    Note1->setEnabled(false);
    ProgramChange1 = send->addAction(QStringLiteral("Program Change"));
    Controller1 = send->addAction(QStringLiteral("Controller"));
    NRPN1 = send->addAction(QStringLiteral("NRPN"));
    NRPN1->setEnabled(false);
    Sysec1 = send->addAction(QStringLiteral("Sysex"));
    Sysec1->setEnabled(false);
    send->addSeparator();
    SetControllerNumber1 = send->addAction(QStringLiteral("Set Controller Number"));

    QMenu* channel = addMenu(QStringLiteral("Midi Channel"));
    MidiChannel1 = channel->menuAction();
    // Index k - 1 holds the item labelled k, so channelItems[0] is "1".
    for (int k = 1; k <= 16; ++k)
        channelItems[std::size_t(k - 1)] = channel->addAction(QString::number(k));

    ChannelLabel1 = addAction(QStringLiteral("Set Channel Label"));
    addSeparator();
    SetMax1 = addAction(QStringLiteral("Set Max"));
    SetMin1 = addAction(QStringLiteral("Set Min"));
    addSeparator();
    PlayTestNote1 = addAction(QStringLiteral("Play test note"));
}
