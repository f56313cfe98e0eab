#include "MixerEffectSettings.h"

#include "Mixer.h"

std::uint8_t MixerEffectSettings::effectSetting(int row, int column) const
{
    return m_mixer.effectSettings()[std::size_t(row)][std::size_t(column)];
}

void MixerEffectSettings::setEffectSetting(int row, int column, std::uint8_t value)
{
    m_mixer.setEffect(row, column, value);
}
