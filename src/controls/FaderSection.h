#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>
#include <QPoint>

#include <array>

class FaderPopupMenu;
class Mixer;
class TQXEdit;
class TQXSlider;
class QWidget;

// The sixteen faders with their value displays and their popup menu. A move
// goes to the Mixer; the faders, displays and hints show what it holds.
class FaderSection : public QObject
{
    Q_OBJECT
public:
    FaderSection(Mixer& mixer, QWidget* panel);

    TQXSlider* fader(int strip) const { return m_faders[std::size_t(strip)]; }
    TQXEdit* display(int strip) const { return m_displays[std::size_t(strip)]; }

    // Popup of the fader of strip s.
    FaderPopupMenu* popupMenu() const { return m_popup; }
    void FaderPopupMenuPopup(int strip);
    void SetControllerNumber1Click();
    void ChannelLabel1Click();
    void SetMax1Click();
    void SetMin1Click();
    // Screen position of the popups for strip t.
    QPoint popupPosition(int strip) const;

private:
    void show(int strip, MixerAspect aspect);
    void showFader(int strip);
    void showHint(int strip);
    void setLimit(bool maximum);
    int popupStrip() const;

    Mixer& m_mixer;
    std::array<TQXSlider*, StripCount> m_faders{};
    std::array<TQXEdit*, StripCount> m_displays{};
    FaderPopupMenu* m_popup = nullptr;
};
