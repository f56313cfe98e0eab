#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>
#include <QPoint>

#include <array>

class KnobPopupMenu;
class TQXEdit;
class TXSpinSlider;
class QWidget;

// The four knob rows of every strip and their displays. Every turn of a knob
// sends its row's controller on the strip's channel, muted or not.
class KnobSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    KnobSection(ConsoleContext context, QWidget* panel);

    TQXEdit* display(int knob) const { return m_displays[std::size_t(knob)]; }
    TXSpinSlider* knob(int tag) const { return m_knobs[std::size_t(tag)]; }

    // Serves every report of every knob: stores the knob's Position in its
    // row's value and sends it.
    void KnobScroll(TXSpinSlider* sender);
    void StatusKnobOut(TXSpinSlider* sender, int slot);

    // Knob refresh: every knob set from its value (each reports, so each
    // sends once), then every value sent again row by row.
    void updateControls(int selector) override;

    // Popup of the knob p (knob number = p's Tag).
    KnobPopupMenu* popupMenu() const { return m_popup; }
    void KnobPopupMenuPopup(TXSpinSlider* p);
    void SetControllerNumber2Click();
    void SetMax2Click();
    void SetMin2Click();
    // Screen position of the popups of knob k.
    QPoint popupPosition(int knob) const;

    // Main menu commands.
    void ResetKnobValues1Click();
    void SendKnobValues1Click();

    // Top of knob row 1..4 in the panel (row 1 lowest).
    static int rowTop(int row);

private:
    int popupKnob() const;
    void setLimit(bool maximum);

    ConsoleContext m_ctx;
    std::array<TXSpinSlider*, KnobCount> m_knobs{};
    std::array<TQXEdit*, KnobCount> m_displays{};
    KnobPopupMenu* m_popup = nullptr;
};
