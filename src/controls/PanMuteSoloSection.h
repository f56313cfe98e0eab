#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class TBitCheckBox;
class TRangeSlider;
class QWidget;

// Pan, mute and exclusive solo of every strip.
class PanMuteSoloSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    PanMuteSoloSection(ConsoleContext context, QWidget* panel);

    TRangeSlider* pan(int strip) const { return m_pans[std::size_t(strip)]; }
    TBitCheckBox* muteButton(int strip) const { return m_mutes[std::size_t(strip)]; }
    TBitCheckBox* soloButton(int strip) const { return m_solos[std::size_t(strip)]; }

    void updateControls(int selector) override;

    // Main menu commands.
    void CenterPanning1Click();
    void SendPanValues1Click();
    void Muteall1Click();
    void Unmuteall1Click();

private:
    ConsoleContext m_ctx;
    std::array<TRangeSlider*, StripCount> m_pans{};
    std::array<TBitCheckBox*, StripCount> m_mutes{};
    std::array<TBitCheckBox*, StripCount> m_solos{};
};
