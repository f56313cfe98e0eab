#pragma once

#include "EffectSettingsAccess.h"

class Mixer;

// The effects dialog's view of the Mixer's effect table.
class MixerEffectSettings : public EffectSettingsAccess
{
public:
    explicit MixerEffectSettings(Mixer& mixer) : m_mixer(mixer) {}

    std::uint8_t effectSetting(int row, int column) const override;
    void setEffectSetting(int row, int column, std::uint8_t value) override;

private:
    Mixer& m_mixer;
};
