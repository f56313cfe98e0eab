#pragma once

#include "DriverMessage.h"

// One installed card driver: what answers the messages sent to it while it
// is open. CardDriverHost opens, calls and closes it.
class CardDriver
{
public:
    virtual ~CardDriver() = default;

    virtual void open() {}
    virtual void close() {}
    virtual DriverResult driverMessage(std::uint32_t message, DriverParam param1,
                                       DriverParam param2) = 0;
};
