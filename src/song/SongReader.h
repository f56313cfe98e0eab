#pragma once

#include "Song.h"

#include <cstddef>
#include <optional>
#include <string>

// Reads a Standard MIDI File (formats 0 and 1; metrical or SMPTE time) from
// memory. The whole file is checked first: a file that is not MIDI, is cut
// short or breaks the format gives no song, only the reason, in the
// musician's words. What could not leave as well-formed MIDI (a
// system-exclusive message with a stray status byte, an escape packet)
// is left out.
class SongReader
{
public:
    // Refused beyond these: a song is read into memory whole.
    static constexpr std::size_t MaxEvents = 4'000'000;
    static constexpr int MaxTracks = 4096;

    static std::optional<Song> read(const unsigned char* data, std::size_t size, std::string& error);
};
