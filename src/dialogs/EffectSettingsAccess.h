#pragma once

#include <cstdint>

// The effect table the effects dialog edits, wherever the mixer keeps it:
// two rows of six bytes. Row 0 is the reverb (level, program, time,
// feedback, two spare bytes), row 1 the chorus (level, program, delay,
// feedback, rate, depth).
class EffectSettingsAccess
{
public:
    virtual ~EffectSettingsAccess() = default;

    virtual std::uint8_t effectSetting(int row, int column) const = 0;
    virtual void setEffectSetting(int row, int column, std::uint8_t value) = 0;
};
