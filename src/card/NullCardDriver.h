#pragma once

#include "CardDriver.h"

// No card driver: every message yields 0, so the queries report no card and
// effect settings go nowhere.
class NullCardDriver : public CardDriver
{
public:
    DriverResult driverMessage(std::uint32_t, DriverParam, DriverParam) override { return 0; }
};
