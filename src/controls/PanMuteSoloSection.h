#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class TBitCheckBox;
class TRangeSlider;
class QWidget;

// Pan, mute and exclusive solo of every strip. A muted strip's pan stores its
// value and sends nothing; a mute sends the fader's controller with 0 and an
// unmute gives the fader's level back. A solo mutes every other strip and,
// when it ends, restores the mutes from before it began (SoloSavedMute).
class PanMuteSoloSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    PanMuteSoloSection(ConsoleContext context, QWidget* panel);

    TRangeSlider* pan(int strip) const { return m_pans[std::size_t(strip)]; }
    TBitCheckBox* muteButton(int strip) const { return m_mutes[std::size_t(strip)]; }
    TBitCheckBox* soloButton(int strip) const { return m_solos[std::size_t(strip)]; }

    // Serves every pan change: stores the pan's MinPosition and sends it
    // unless the strip is muted.
    void Panning(TRangeSlider* sender);
    void StatusPanOut();
    // Stores and sends the state a mute button shows: exactly one message.
    void Mute(TBitCheckBox* sender);
    // Mute for every button in strip order: 16 messages.
    void SendMute();
    // Starts or ends a solo; the click has already toggled the button.
    void Solo(TBitCheckBox* sender);
    // Ends the solo of strip index - 1 (index 1..16); sends nothing.
    void unSolo(int index);

    // 6 pans, 7 mute buttons, 8 solo buttons.
    void updateControls(int selector) override;

    // Main menu commands.
    void CenterPanning1Click();
    void SendPanValues1Click();
    void Muteall1Click();
    void Unmuteall1Click();

private:
    void setAllMutes(bool muted);

    ConsoleContext m_ctx;
    std::array<TRangeSlider*, StripCount> m_pans{};
    std::array<TBitCheckBox*, StripCount> m_mutes{};
    std::array<TBitCheckBox*, StripCount> m_solos{};
};
