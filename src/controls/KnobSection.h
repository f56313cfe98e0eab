#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>
#include <QPoint>

#include <array>

class KnobPopupMenu;
class Mixer;
class TQXEdit;
class TXSpinSlider;
class QWidget;

// The four knob rows of every strip, their displays and the knob popup. A
// turn goes to the Mixer; knobs and displays show what it holds.
class KnobSection : public QObject
{
    Q_OBJECT
public:
    KnobSection(Mixer& mixer, QWidget* panel);

    TQXEdit* display(int knob) const { return m_displays[std::size_t(knob)]; }
    TXSpinSlider* knob(int k) const { return m_knobs[std::size_t(k)]; }

    // Popup of knob k.
    KnobPopupMenu* popupMenu() const { return m_popup; }
    void KnobPopupMenuPopup(int k);
    void SetControllerNumber2Click();
    void SetMax2Click();
    void SetMin2Click();
    // Screen position of the popups of knob k.
    QPoint popupPosition(int knob) const;

    // Top of knob row 1..4 in the panel (row 1 lowest).
    static int rowTop(int row);

private:
    void show(int strip, MixerAspect aspect);
    void showKnob(int k);
    int popupKnob() const;
    void setLimit(bool maximum);

    Mixer& m_mixer;
    std::array<TXSpinSlider*, KnobCount> m_knobs{};
    std::array<TQXEdit*, KnobCount> m_displays{};
    KnobPopupMenu* m_popup = nullptr;
};
