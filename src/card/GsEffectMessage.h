#pragma once

#include <array>
#include <cstdint>
#include <optional>

// One effect parameter as a GS data set to the synth's effect block:
//   F0 41 10 42 12 40 01 aa vv cs F7
// aa is the parameter's address, vv its value (programs at most 7, the other
// values at most 127) and cs the data-set checksum over 40 01 aa vv.
namespace GsEffectMessage {

constexpr std::size_t Size = 11;
using Bytes = std::array<std::uint8_t, Size>;

// Address inside 40 01 xx of an effect parameter (30..39), 0 for another
// number.
std::uint8_t address(std::uint32_t parameter);

// 128 - (sum mod 128), and 0 where that is 128: the 7-bit sum of the
// address, data and checksum bytes is then 0.
std::uint8_t checksum(std::uint8_t a1, std::uint8_t a2, std::uint8_t a3, std::uint8_t value);

// Nothing for a number outside 30..39. A value above the parameter's
// range is sent as its highest value, so every data byte stays below 0x80.
std::optional<Bytes> encode(std::uint32_t parameter, std::uint32_t value);

} // namespace GsEffectMessage
