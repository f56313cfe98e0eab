#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class TQXEdit;
class TXSpinSlider;
class QWidget;

// The four knob rows of every strip and their displays.
class KnobSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    KnobSection(ConsoleContext context, QWidget* panel);

    TQXEdit* display(int knob) const { return m_displays[std::size_t(knob)]; }
    TXSpinSlider* knob(int tag) const { return m_knobs[std::size_t(tag)]; }

    void updateControls(int selector) override;

    // Main menu commands.
    void ResetKnobValues1Click();
    void SendKnobValues1Click();

    // Top of knob row 1..4 in the panel (row 1 lowest).
    static int rowTop(int row);

private:
    ConsoleContext m_ctx;
    std::array<TXSpinSlider*, KnobCount> m_knobs{};
    std::array<TQXEdit*, KnobCount> m_displays{};
};
