#pragma once

#include "DriverMessage.h"

#include <cstdint>
#include <string>

// A version as the driver packs it into one 16-bit word: the high byte is the
// major number, the low byte the minor one. 0x010A reads as 1.10.
struct CardVersion
{
    int major = 0;
    int minor = 0;

    static CardVersion fromWord(std::uint16_t word) { return {word >> 8, word & 0xFF}; }
    // The halves of a 32-bit driver result.
    static CardVersion fromLowWord(DriverResult result)
    {
        return fromWord(std::uint16_t(std::uint32_t(result) & 0xFFFF));
    }
    static CardVersion fromHighWord(DriverResult result)
    {
        return fromWord(std::uint16_t(std::uint32_t(result) >> 16));
    }

    // "major.minor", both decimal without leading zeros.
    std::string text() const { return std::to_string(major) + '.' + std::to_string(minor); }

    friend bool operator==(const CardVersion&, const CardVersion&) = default;
};
