#pragma once

#include <string>
#include <vector>

// Finds the sound font the built-in synth loads: the one a setting names, or
// else the first General MIDI font installed on the system.
class SoundFontLocator
{
public:
    // Where Debian and most distributions put sound fonts.
    static std::vector<std::string> systemFolders();

    // The first font that exists in `folders`: the well-known GM fonts first
    // (the distribution's default, then the fuller ones before the small
    // ones), then any other .sf2 / .sf3 in name order. Empty when none.
    static std::string firstInstalled(const std::vector<std::string>& folders);
};
