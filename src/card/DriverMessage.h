#pragma once

#include <cstdint>

// The card driver's message numbers and the types of one message exchange.
// A parameter is as wide as a pointer, so a message can carry the address of
// a parameter block; a result carries the driver's 32-bit answer.
using DriverHandle = std::uintptr_t; // 0: no driver opened
using DriverParam = std::intptr_t;
using DriverResult = std::intptr_t;

namespace DriverMessage {

// param1 1 (the first card), param2 0: an opaque card reference.
constexpr std::uint32_t GetCardHandle = 0x42BF;
// Low word: high byte major, low byte minor.
constexpr std::uint32_t GetVxdVersion = 0x42BD;
// High word: high byte major, low byte minor.
constexpr std::uint32_t GetDriverVersion = 0x42BC;
// The number of active cards.
constexpr std::uint32_t GetActiveCardCount = 0x42BE;
// param1 the card reference. Low word as GetVxdVersion; 0 means no card.
constexpr std::uint32_t GetFirmwareVersion = 0x42C1;
// param1 the card reference, param2 the address of an EffectParameterBlock.
// The result means nothing.
constexpr std::uint32_t SetEffectParameter = 0x42F0;

} // namespace DriverMessage

// The first card, as GetCardHandle takes it.
constexpr DriverParam FirstCard = 1;
