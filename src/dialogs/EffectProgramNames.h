#pragma once

#include <QString>

// The names of the card's eight reverb and eight chorus programs.
namespace EffectProgramNames {

constexpr int Count = 8;

// Empty for a number outside 0..7.
QString reverb(int program);
QString chorus(int program);

} // namespace EffectProgramNames
