#pragma once

#include "CardDriverHost.h"
#include "CardReport.h"

#include <cstdint>

// The two complete exchanges the console has with the card's driver. Each
// opens the driver by name, asks for the first card's reference, does its
// work and closes the driver again. Results are not tested: with no driver
// every answer is 0.
namespace CardCalls {

// One effect parameter (30..39) with its value, through an 8-byte block that
// lives until the driver has answered.
void setEffectParameter(CardDriverHost& host, std::uint32_t parameter, std::uint32_t value);

// VxD version, driver version, active card count and firmware version, asked
// in that order.
CardReport queryCard(CardDriverHost& host);

} // namespace CardCalls
