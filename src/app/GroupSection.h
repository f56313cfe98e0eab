#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class QAction;
class QMenu;
class TQXEdit;
class UpDownControl;
class QWidget;

// Fader groups: a wrapping selector and a display per strip. Strips with the
// same non-zero number move together (the move itself is the faders').
class GroupSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    GroupSection(ConsoleContext context, QWidget* panel);

    TQXEdit* display(int strip) const { return m_displays[std::size_t(strip)]; }
    UpDownControl* selector(int strip) const { return m_selectors[std::size_t(strip)]; }
    QMenu* popupMenu() const { return m_popup; }

    void GrpChange(UpDownControl* sender);
    void StatusGrpOut(int strip);
    void Reset1Click();
    void ResetAll1Click();
    // The selector the group popup was opened on.
    int popupStrip() const { return m_popupStrip; }
    void setPopupStrip(int strip) { m_popupStrip = strip; }

    void updateControls(int selector) override;

private:
    ConsoleContext m_ctx;
    std::array<TQXEdit*, StripCount> m_displays{};
    std::array<UpDownControl*, StripCount> m_selectors{};
    QMenu* m_popup;
    QAction* m_reset;
    QAction* m_resetAll;
    int m_popupStrip = 0;
};
