#pragma once

#include <QMenu>

class QAction;

// The popup of every knob: its controller number and its range. Tag holds
// the knob (0..63) the menu was opened on.
class KnobPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit KnobPopupMenu(QWidget* parent = nullptr);

    int Tag = 0;

    QAction* SendSettings;
    QAction* SetControllerNumber2;
    QAction* SetKnobLabel1; // shown, never enabled
    QAction* SetMax2;
    QAction* SetMin2;
};
