// Song reader on arbitrary bytes: no crash or undefined behaviour, and what
// it reads is a timeline that can leave as well-formed MIDI; the player's
// schedule over it keeps its times in order and chases well-formed state.
#include "SongCursor.h"
#include "SongReader.h"
#include "SongSchedule.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Prints which invariant broke and aborts, so the fuzzing engine keeps the input as a crash.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "song reader invariant broken: %s\n", what);
        std::abort();
    }
}

// Accepts a SysEx message: F0, then only 7-bit bytes, ending in F7, at least two bytes long. It
// also accepts one channel message: a status of 0x80..0xEF followed by 7-bit data bytes, two bytes
// in all for 0xC0 and 0xD0 statuses and three for the rest. For example, C3 05 passes and C3 05 00
// fails. An empty message and F1..FF statuses fail.
bool wellFormed(const std::vector<unsigned char>& m)
{
    if (m.empty())
        return false;
    const unsigned char s = m.front();
    if (s == 0xF0) {
        if (m.size() < 2 || m.back() != 0xF7)
            return false;
        for (std::size_t i = 1; i + 1 < m.size(); ++i)
            if (m[i] >= 0x80)
                return false;
        return true;
    }
    if (s < 0x80 || s >= 0xF0)
        return false;
    const std::size_t length = ((s & 0xF0) == 0xC0 || (s & 0xF0) == 0xD0) ? 2 : 3;
    if (m.size() != length)
        return false;
    for (std::size_t i = 1; i < m.size(); ++i)
        if (m[i] >= 0x80)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<Song> song = SongReader::read(data, size, error);
    // The reader must give either a song or an error text, never both and never neither.
    check(song.has_value() == error.empty(), "a song or a reason, never both");
    if (!song)
        return 0;
    std::int64_t last = 0;
    // Event times must never decrease, starting from 0, and must never pass lengthUs. Equal times
    // are allowed.
    for (const SongEvent& e : song->events) {
        check(wellFormed(e.bytes), "every event leaves well formed");
        check(e.timeUs >= last, "events in time order");
        check(e.timeUs <= song->lengthUs, "events within the song");
        last = e.timeUs;
    }

    const SongSchedule schedule(*song);
    // The state before the position past the last event must itself be made only of well-formed
    // messages.
    for (const std::vector<unsigned char>& m : schedule.stateBefore(schedule.events().size()))
        check(wellFormed(m), "the state before a place leaves well formed");
    SongCursor cursor(schedule);
    cursor.setLoop(true);
    // Looping is on and play starts halfway. The loop below allows three more steps than there are
    // events, so the cursor can be driven past the song's end.
    cursor.start(schedule.lengthUs() / 2, 0);
    // The floor starts at minus the song's length, so the first due time is only compared against
    // a value below zero.
    std::int64_t due = -schedule.lengthUs();
    for (std::size_t i = 0; i < schedule.events().size() + 3; ++i) {
        const std::optional<std::int64_t> next = cursor.nextDue();
        if (!next)
            break;
        check(*next >= due, "due times never go back");
        due = *next;
        check(wellFormed(cursor.take().bytes), "what the cursor takes leaves well formed");
        // Each due time must map back to a position within 0..lengthUs.
        const std::int64_t at = cursor.positionAt(due);
        check(at >= 0 && at <= schedule.lengthUs(), "positions within the song");
    }
    return 0;
}
