#pragma once

#include "StripSettings.h"

#include <QString>

// The status-line texts of strip operations, built from a strip record.
namespace StatusTexts {

// Fader line; returns a null QString for a send type that writes no line.
QString fader(const StripSettings& s);
QString group(std::int32_t group);      // "Fadergroup: 3" / "Fadergroup: ---"
QString groupDisplay(std::int32_t group); // "3" / "---"

} // namespace StatusTexts
