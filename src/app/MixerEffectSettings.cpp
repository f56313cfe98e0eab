/*
 * Adapts the Mixer's effect table to the effects dialog. Reads index the table directly, writes
 * and sends go through the Mixer, and only Mixer changes of the Effects aspect become
 * effectsChanged.
 */
#include "MixerEffectSettings.h"

#include "Mixer.h"

MixerEffectSettings::MixerEffectSettings(Mixer& mixer, QObject* parent)
    : EffectSettingsAccess(parent), m_mixer(mixer)
{
    connect(&m_mixer, &Mixer::changed, this, [this](int, MixerAspect aspect) {
        if (aspect == MixerAspect::Effects)
            emit effectsChanged();
    });
}

std::uint8_t MixerEffectSettings::effectSetting(int row, int column) const
{
    return m_mixer.effectSettings()[std::size_t(row)][std::size_t(column)];
}

void MixerEffectSettings::setEffectSetting(int row, int column, std::uint8_t value)
{
    m_mixer.setEffect(row, column, value);
}

void MixerEffectSettings::sendEffectSettings()
{
    m_mixer.sendEffects();
}
