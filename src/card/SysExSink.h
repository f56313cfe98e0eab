#pragma once

#include <cstddef>
#include <cstdint>

// Where a driver puts a complete system-exclusive message (F0 .. F7). The
// sink copies what it needs and reports its own failures; it never throws.
class SysExSink
{
public:
    virtual ~SysExSink() = default;
    virtual void sendSysEx(const std::uint8_t* data, std::size_t length) = 0;
};
