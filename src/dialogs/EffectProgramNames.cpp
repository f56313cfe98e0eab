/*
 * Looks up the display names of the eight reverb and eight chorus programs in two fixed tables
 * through one bounds-checked helper.
 */
#include "EffectProgramNames.h"

namespace EffectProgramNames {
namespace {
constexpr const char* Reverb[Count] = {"Room 1", "Room 2", "Room 3", "Hall 1",
                                       "Hall 2", "Plate",  "Delay",  "Pan Del."};
constexpr const char* Chorus[Count] = {"Chorus 1", "Chorus 2", "Chorus 3",   "Chorus 4",
                                       "Feedback", "Flanger",  "Short Del.", "FB Delay"};

// Taking the array by reference keeps its length Count in the type; program 8 or -1 gives an empty
// string.
QString nameIn(const char* const (&names)[Count], int program)
{
    return program >= 0 && program < Count ? QString::fromLatin1(names[program]) : QString();
}
} // namespace

QString reverb(int program)
{
    return nameIn(Reverb, program);
}

QString chorus(int program)
{
    return nameIn(Chorus, program);
}

} // namespace EffectProgramNames
