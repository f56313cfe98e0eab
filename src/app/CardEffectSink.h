#pragma once

#include "EffectSink.h"

class CardDriverHost;

// The Mixer's effect parameters to the card's driver: one complete exchange
// (open, send the parameter block, close) per parameter, through whichever
// driver is installed as the card's.
class CardEffectSink : public EffectSink
{
public:
    explicit CardEffectSink(CardDriverHost& host) : m_host(host) {}

    void setEffectParameter(std::uint32_t parameter, std::uint32_t value) override;

private:
    CardDriverHost& m_host;
};
