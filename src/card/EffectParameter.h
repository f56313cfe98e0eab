#pragma once

#include <cstdint>

// The card's effect parameter numbers, as the parameter block carries them.
namespace EffectParameter {

constexpr std::uint32_t ReverbLevel = 30;
constexpr std::uint32_t ReverbProgram = 31;
constexpr std::uint32_t ReverbTime = 32;
constexpr std::uint32_t ReverbFeedback = 33;
constexpr std::uint32_t ChorusLevel = 34;
constexpr std::uint32_t ChorusProgram = 35;
constexpr std::uint32_t ChorusDelay = 36;
constexpr std::uint32_t ChorusFeedback = 37;
constexpr std::uint32_t ChorusRate = 38;
constexpr std::uint32_t ChorusDepth = 39;

constexpr std::uint32_t First = ReverbLevel;
constexpr std::uint32_t Last = ChorusDepth;

constexpr std::uint32_t ProgramMax = 7;
constexpr std::uint32_t ValueMax = 127;

constexpr bool isProgram(std::uint32_t parameter)
{
    return parameter == ReverbProgram || parameter == ChorusProgram;
}

// Highest value the parameter takes: 7 for a program, else 127.
constexpr std::uint32_t maximum(std::uint32_t parameter)
{
    return isProgram(parameter) ? ProgramMax : ValueMax;
}

} // namespace EffectParameter
