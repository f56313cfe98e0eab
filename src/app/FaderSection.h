#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class FaderPopupMenu;
class TQXEdit;
class TQXSlider;
class QWidget;

// The sixteen faders with their value displays: a move stores the position,
// moves the fader's group, sends the strip's message unless muted, shows the
// value and writes the status line.
class FaderSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    FaderSection(ConsoleContext context, QWidget* panel);

    TQXSlider* fader(int strip) const { return m_faders[std::size_t(strip)]; }
    TQXEdit* display(int strip) const { return m_displays[std::size_t(strip)]; }

    // Handles every report of every fader, while dragged and at release.
    void FaderScroll(TQXSlider* sender, int value);
    void DisplayFaderValue(int tag, int value);
    void StatusFaderOut();
    void FaderHintsUpdate();

    // Group move: every member of the moved strip's group takes the position.
    void GetGroup(int value);
    void MoveGroup(TQXSlider* fader);

    void resetControls(int selector) override;
    void updateControls(int selector) override;

    // Popup of the fader p (strip = p's Tag).
    FaderPopupMenu* popupMenu() const { return m_popup; }
    void FaderPopupMenuPopup(TQXSlider* p);
    void Controller1Click();
    void ProgramChange1Click();
    void MidiChannelClick(int k); // item "k", 1..16
    void SetControllerNumber1Click();
    void ChannelLabel1Click();
    void SetMax1Click();
    void SetMin1Click();

    // Main menu commands.
    void ResetFaderValues1Click();
    void SendFaderValues1Click();
    void ResetMidiChannels1Click();
    void ResetLabels1Click();

    // Screen position of the popups for strip t.
    QPoint popupPosition(int strip) const;

private:
    void sendCurrent();
    TQXSlider* popupFader() const;
    void setLimit(bool maximum);

    ConsoleContext m_ctx;
    std::array<TQXSlider*, StripCount> m_faders{};
    std::array<TQXEdit*, StripCount> m_displays{};
    FaderPopupMenu* m_popup = nullptr;
};
