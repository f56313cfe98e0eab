/*
 * encode looks up the parameter's address byte, clamps the value to the parameter's range and
 * frames both with the fixed header, the checksum and F7.
 */
#include "GsEffectMessage.h"

#include "EffectParameter.h"

#include <algorithm>

namespace GsEffectMessage {

namespace {
// Reverb: level, macro, time, delay feedback. Chorus: level, macro, delay,
// feedback, rate, depth.
constexpr std::array<std::uint8_t, 10> Addresses = {0x33, 0x30, 0x34, 0x35, 0x3A,
                                                    0x38, 0x3C, 0x3B, 0x3D, 0x3E};
} // namespace

std::uint8_t address(std::uint32_t parameter)
{
    if (parameter < EffectParameter::First || parameter > EffectParameter::Last)
        return 0;
    // The index is parameter - 30, so 30 maps to 0x33 and 39 to 0x3E. The 0 returned above is what
    // encode takes as "no message".
    return Addresses[parameter - EffectParameter::First];
}

std::uint8_t checksum(std::uint8_t a1, std::uint8_t a2, std::uint8_t a3, std::uint8_t value)
{
    const int sum = a1 + a2 + a3 + value;
    // Example: 0x40 + 0x01 + 0x33 + 0x40 = 180, and 180 % 128 = 52, so the checksum is 76 (0x4C).
    // 180 + 76 = 256, which is 0 mod 128.
    return std::uint8_t((128 - sum % 128) % 128);
}

std::optional<Bytes> encode(std::uint32_t parameter, std::uint32_t value)
{
    const std::uint8_t a3 = address(parameter);
    if (a3 == 0)
        return std::nullopt;
    // The value is clamped before it is narrowed to a byte: 300 for a level sends 127, and 9 for a
    // program sends 7.
    const auto v = std::uint8_t(std::min(value, EffectParameter::maximum(parameter)));
    return Bytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, a3, v, checksum(0x40, 0x01, a3, v),
                 0xF7};
}

} // namespace GsEffectMessage
