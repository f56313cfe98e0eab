#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class Mixer;
class TBitCheckBox;
class TRangeSlider;
class QWidget;

// Pan, mute and solo of every strip: clicks and drags go to the Mixer (which
// holds the rules of mute and exclusive solo); the controls show what it
// holds.
class PanMuteSoloSection : public QObject
{
    Q_OBJECT
public:
    PanMuteSoloSection(Mixer& mixer, QWidget* panel);

    TRangeSlider* pan(int strip) const { return m_pans[std::size_t(strip)]; }
    TBitCheckBox* muteButton(int strip) const { return m_mutes[std::size_t(strip)]; }
    TBitCheckBox* soloButton(int strip) const { return m_solos[std::size_t(strip)]; }

private:
    void show(int strip, MixerAspect aspect);
    void showStrip(int strip, MixerAspect aspect);

    Mixer& m_mixer;
    std::array<TRangeSlider*, StripCount> m_pans{};
    std::array<TBitCheckBox*, StripCount> m_mutes{};
    std::array<TBitCheckBox*, StripCount> m_solos{};
};
