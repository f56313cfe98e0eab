#include "OscPopupMenu.h"

OscPopupMenu::OscPopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("OscPopupMenu"));
    OscillatorSettings1 = addAction(QStringLiteral("Oscillator Settings..."));
    // Disabled as the window design has it, until the oscillators are enabled.
    OscillatorSettings1->setEnabled(false);
}
