#pragma once

#include "DriverMessage.h"

// The driver's answers to the four card queries, as they came back.
struct CardReport
{
    DriverResult vxdVersion = 0;      // low word
    DriverResult driverVersion = 0;   // high word
    DriverResult activeCardCount = 0; // whole result
    DriverResult firmwareVersion = 0; // low word; 0: no card

    bool cardFound() const { return firmwareVersion != 0; }
};
