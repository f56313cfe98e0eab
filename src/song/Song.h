#pragma once

#include <cstdint>
#include <vector>

// One message of a song at its time: a whole channel message, or a whole
// system-exclusive message (F0 .. F7). Meta events are not kept.
struct SongEvent
{
    std::int64_t timeUs = 0;
    std::vector<unsigned char> bytes;
    friend bool operator==(const SongEvent&, const SongEvent&) = default;
};

// A Standard MIDI File read into one timeline: every track merged, in time
// order (equal times keep the file's track and event order), times in
// microseconds through the file's tempo map.
struct Song
{
    int format = 0;
    int trackCount = 0;
    std::vector<SongEvent> events;
    // Time of the last event or end of track.
    std::int64_t lengthUs = 0;
};
