#pragma once

#include <cstdint>

// A strip's four oscillator settings, as its record keeps them: ticks
// between messages (0..500), the controller it sends (0..126) and the two
// ends of its wave (0..126 each).
struct OscSettings
{
    std::int32_t OscInterval = 0;
    std::int32_t OscController = 0;
    std::int32_t OscMin = 0;
    std::int32_t OscMax = 0;

    friend bool operator==(const OscSettings&, const OscSettings&) = default;
};
