#pragma once

#include "Song.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a player needs to know of a song, without threads or clocks: where a
// position falls in the timeline, and what puts a synth where the song
// stands at a position (so playing from the middle sounds as it would
// there). Times are the song's own, in microseconds from its start.
class SongSchedule
{
public:
    explicit SongSchedule(Song song);

    const Song& song() const { return m_song; }
    const std::vector<SongEvent>& events() const { return m_song.events; }
    std::int64_t lengthUs() const { return m_song.lengthUs; }

    // The first event at or after `us` (events().size() past the end).
    std::size_t indexAt(std::int64_t us) const;

    // The messages before `index` that still hold when it plays, in the
    // order to send them: every system-exclusive message (a GS reset or a
    // part set-up comes before what it resets), then per channel the bank
    // and program, each controller's last value (0..119; the channel mode
    // messages are not state), pitch bend and channel pressure. No notes.
    std::vector<std::vector<unsigned char>> stateBefore(std::size_t index) const;

private:
    Song m_song;
};
