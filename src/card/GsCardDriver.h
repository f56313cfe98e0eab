#pragma once

#include "CardDriver.h"

class SysExSink;

// The card is the GS synth on the console's MIDI output: each effect
// parameter becomes one GS data set sent to the sink. There is no card to
// ask for versions, so every query yields 0 (no card found).
class GsCardDriver : public CardDriver
{
public:
    explicit GsCardDriver(SysExSink& output);

    // The reference GetCardHandle gives.
    static constexpr DriverResult CardReference = 1;

    DriverResult driverMessage(std::uint32_t message, DriverParam param1,
                               DriverParam param2) override;

private:
    SysExSink& m_output;
};
