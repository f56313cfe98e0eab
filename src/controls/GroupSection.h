#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class Mixer;
class QAction;
class QMenu;
class TQXEdit;
class UpDownControl;
class QWidget;

// Fader groups: a wrapping selector and a display per strip, and the group
// popup. Strips with the same non-zero number move together (the Mixer's
// rule).
class GroupSection : public QObject
{
    Q_OBJECT
public:
    GroupSection(Mixer& mixer, QWidget* panel);

    TQXEdit* display(int strip) const { return m_displays[std::size_t(strip)]; }
    UpDownControl* selector(int strip) const { return m_selectors[std::size_t(strip)]; }
    QMenu* popupMenu() const { return m_popup; }
    // The selector the group popup was opened on.
    int popupStrip() const { return m_popupStrip; }
    void setPopupStrip(int strip) { m_popupStrip = strip; }

private:
    void show(int strip, MixerAspect aspect);
    void showGroup(int strip);

    Mixer& m_mixer;
    std::array<TQXEdit*, StripCount> m_displays{};
    std::array<UpDownControl*, StripCount> m_selectors{};
    QMenu* m_popup;
    int m_popupStrip = 0;
};
