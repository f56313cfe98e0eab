#pragma once

#include "ControlMessage.h"

// Short names for the kinds of controller message in the tests' tables.
inline constexpr auto CC = ControlMessage::Kind::ControlChange;
inline constexpr auto Note = ControlMessage::Kind::Note;
inline constexpr auto Bend = ControlMessage::Kind::PitchBend;
