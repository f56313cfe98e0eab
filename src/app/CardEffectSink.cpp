/*
 * Passes each parameter and value unchanged to CardCalls::setEffectParameter, together with the
 * held driver host.
 */
#include "CardEffectSink.h"

#include "CardCalls.h"

void CardEffectSink::setEffectParameter(std::uint32_t parameter, std::uint32_t value)
{
    CardCalls::setEffectParameter(m_host, parameter, value);
}
