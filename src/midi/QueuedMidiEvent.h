#pragma once

#include <cstdint>

// One entry of the input queue: a short message as it arrived (status in
// bits 0-7, data bytes in bits 8-15 and 16-23), or one piece of
// system-exclusive data held in a receive buffer.
struct QueuedMidiEvent
{
    // Milliseconds since the port was opened.
    std::uint32_t timeStamp = 0;
    // 0 for system-exclusive data.
    std::uint32_t shortMessage = 0;
    // The receive buffer (1-based) holding system-exclusive data, 0 for a
    // short message.
    std::uint16_t sysexBuffer = 0;
    std::uint16_t sysexLength = 0;
};
