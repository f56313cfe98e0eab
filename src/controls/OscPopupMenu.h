#pragma once

#include <QMenu>

class QAction;

// The popup of every oscillator button: its one item opens the strip's
// oscillator settings. Tag holds the strip (0..15) the menu was opened on.
class OscPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OscPopupMenu(QWidget* parent = nullptr);

    int Tag = 0;

    QAction* OscillatorSettings1;
};
