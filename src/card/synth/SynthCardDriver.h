#pragma once

#include "CardDriver.h"

#include <array>
#include <cstdint>
#include <memory>

class SynthEngine;

// The built-in synth as the card: effect parameters set its reverb and chorus
// (through SynthEffectMap), and the queries answer with the engine's version
// and one active card.
class SynthCardDriver : public CardDriver
{
public:
    explicit SynthCardDriver(std::shared_ptr<SynthEngine> engine);

    static constexpr DriverResult CardReference = 1;

    DriverResult driverMessage(std::uint32_t message, DriverParam param1,
                               DriverParam param2) override;

private:
    std::uint32_t value(std::uint32_t parameter) const;

    std::shared_ptr<SynthEngine> m_engine;
    // Parameters 30..39 as last set.
    std::array<std::uint32_t, 10> m_values{};
};
