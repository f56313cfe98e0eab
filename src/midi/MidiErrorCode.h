#pragma once

#include <cstdint>

// Values of Error() of the MIDI components: 0 after a successful call, one of
// the others after a failure.
namespace MidiErrorCode {
inline constexpr std::uint16_t NoError = 0;
// The MIDI stack reported a failure; the text is its own.
inline constexpr std::uint16_t StackError = 1;
// No port with that index or name.
inline constexpr std::uint16_t BadDeviceId = 2;
// The port was open where a closed one is needed.
inline constexpr std::uint16_t DeviceOpen = 4;
// A send on a closed port.
inline constexpr std::uint16_t NotOpen = 5;
// A message that is not well-formed MIDI; nothing was sent.
inline constexpr std::uint16_t InvalidMessage = 11;
} // namespace MidiErrorCode
