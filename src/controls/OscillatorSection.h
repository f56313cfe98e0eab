#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>
#include <QPoint>

#include <array>

class Mixer;
class OscPopupMenu;
class TBitCheckBox;
class QWidget;

// The per-strip oscillator switches, their popup and the settings box. A
// click switches the strip's oscillator in the Mixer; the buttons show what
// it holds. The buttons and the menu item stand disabled, as the window
// design has them, until setOscillatorsEnabled(true).
class OscillatorSection : public QObject
{
    Q_OBJECT
public:
    OscillatorSection(Mixer& mixer, QWidget* panel);

    TBitCheckBox* button(int strip) const { return m_buttons[std::size_t(strip)]; }
    OscPopupMenu* popupMenu() const { return m_popup; }

    void setOscillatorsEnabled(bool enabled);

    // The popup opened on strip t's button.
    void OscPopupMenuPopup(int t);
    // Opens TOscBox for the strip the popup was opened on, modally.
    void OscillatorSettings1Click();
    // Screen position of strip t's settings box.
    QPoint settingsPosition(int t) const;

private:
    void show(int strip, MixerAspect aspect);
    void showStrip(int strip);

    Mixer& m_mixer;
    std::array<TBitCheckBox*, StripCount> m_buttons{};
    OscPopupMenu* m_popup = nullptr;
};
