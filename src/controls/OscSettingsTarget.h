#pragma once

#include "OscSettings.h"

// What the oscillator settings box edits: one strip's four oscillator
// settings, applied as they change so a running oscillator follows them.
class OscSettingsTarget
{
public:
    virtual ~OscSettingsTarget() = default;
    virtual void setOscSettings(int strip, const OscSettings& settings) = 0;
};
