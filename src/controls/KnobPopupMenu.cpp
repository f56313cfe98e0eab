/*
 * Builds the knob popup: a Send Settings submenu holding only the controller-number item, a label
 * item left disabled, and the Set Max and Set Min items that KnobSection connects.
 */
#include "KnobPopupMenu.h"

KnobPopupMenu::KnobPopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("KnobPopupMenu"));
    QMenu* send = addMenu(QStringLiteral("Send Settings"));
    SendSettings = send->menuAction();
    SetControllerNumber2 = send->addAction(QStringLiteral("Set Controller Number"));
    SetKnobLabel1 = addAction(QStringLiteral("Set Knob Label"));
    SetKnobLabel1->setEnabled(false);
    addSeparator();
    SetMax2 = addAction(QStringLiteral("Set Max"));
    SetMin2 = addAction(QStringLiteral("Set Min"));
}
