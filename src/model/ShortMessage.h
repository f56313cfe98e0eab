#pragma once

#include <cstdint>

// One channel message as it will leave: status byte plus two data bytes.
struct ShortMessage
{
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    friend bool operator==(const ShortMessage&, const ShortMessage&) = default;
};

constexpr std::uint8_t clampDataByte(std::int32_t v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 127 ? 127 : v));
}

// A strip's message: status = (status constant + channel) mod 256; data bytes
// are clamped to 0..127 so a stored value can never put a status byte into
// the stream.
constexpr ShortMessage stripMessage(std::int32_t status, std::int32_t channel, std::int32_t data1,
                                    std::int32_t data2)
{
    return ShortMessage{static_cast<std::uint8_t>(static_cast<std::uint32_t>(status + channel) & 0xFFu),
                        clampDataByte(data1), clampDataByte(data2)};
}
