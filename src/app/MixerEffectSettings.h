#pragma once

#include "EffectSettingsAccess.h"

class Mixer;

// The effects dialog's view of the Mixer's effect table: reads and sets its
// bytes, has it send them, and passes on when they change.
class MixerEffectSettings : public EffectSettingsAccess
{
    Q_OBJECT
public:
    explicit MixerEffectSettings(Mixer& mixer, QObject* parent = nullptr);

    std::uint8_t effectSetting(int row, int column) const override;
    void setEffectSetting(int row, int column, std::uint8_t value) override;
    void sendEffectSettings() override;

private:
    Mixer& m_mixer;
};
