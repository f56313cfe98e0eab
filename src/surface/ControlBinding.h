#pragma once

#include "ControlMessage.h"
#include "Takeover.h"

#include <QString>

// One control, by its accessible name ("Fader 3"), driven by one message.
struct ControlBinding
{
    QString control;
    ControlMessage message;
    TakeoverMode mode = TakeoverMode::PickUp;

    friend bool operator==(const ControlBinding&, const ControlBinding&) = default;
};
