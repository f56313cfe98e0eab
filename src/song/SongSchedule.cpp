/*
 * Sorts a song's events by time once, at construction, and then answers two questions about a
 * position in it. indexAt finds the first event at or after a time by binary search, which relies
 * on that sort. stateBefore replays every event from the start up to an index into a per-channel
 * record of last values. It then emits those values, after all system-exclusive messages, in a
 * fixed order.
 */
#include "SongSchedule.h"

#include <algorithm>
#include <array>
#include <optional>

SongSchedule::SongSchedule(Song song) : m_song(std::move(song))
{
    // The reader gives the events in time order; a song built otherwise is
    // put in order here, equal times keeping theirs.
    std::stable_sort(m_song.events.begin(), m_song.events.end(),
                     [](const SongEvent& a, const SongEvent& b) { return a.timeUs < b.timeUs; });
    // Raising the length to the last event's time makes a song whose stated length is too short
    // still cover every event; an empty song keeps its stated length.
    if (!m_song.events.empty())
        m_song.lengthUs = std::max(m_song.lengthUs, m_song.events.back().timeUs);
}

std::size_t SongSchedule::indexAt(std::int64_t us) const
{
    // With events at 0, 500, 500 and 900, a time of 500 gives index 1 (the first of the equal
    // times), and a time of 901 gives 4.
    const auto at = std::lower_bound(
        m_song.events.begin(), m_song.events.end(), us,
        [](const SongEvent& event, std::int64_t time) { return event.timeUs < time; });
    return static_cast<std::size_t>(at - m_song.events.begin());
}

namespace {
// Only controllers 0..119 are kept; numbers 120..127 are channel mode messages.
constexpr int ModeControllers = 120;
constexpr unsigned char BankSelect = 0;
constexpr unsigned char BankSelectLsb = 32;

// An empty optional means the song never set that value before the index, so nothing is sent for
// it.
struct ChannelState
{
    std::array<std::optional<unsigned char>, ModeControllers> controllers;
    std::optional<unsigned char> program;
    std::optional<std::array<unsigned char, 2>> bend;
    std::optional<unsigned char> pressure;
};
} // namespace

std::vector<std::vector<unsigned char>> SongSchedule::stateBefore(std::size_t index) const
{
    // An index past the end replays the whole song.
    index = std::min(index, m_song.events.size());
    std::vector<std::vector<unsigned char>> out;
    std::array<ChannelState, 16> channels;
    for (std::size_t i = 0; i < index; ++i) {
        const std::vector<unsigned char>& m = m_song.events[i].bytes;
        if (m.empty())
            continue;
        // System-exclusive messages are kept whole and in song order. They all come out before any
        // channel message, because channel messages are appended only after this loop.
        if (m[0] == 0xF0) {
            out.push_back(m);
            continue;
        }
        ChannelState& c = channels[m[0] & 0x0F];
        switch (m[0] & 0xF0) {
        case 0xB0:
            // A message of the wrong size is ignored, as is a controller of 120 or above.
            if (m.size() == 3 && m[1] < ModeControllers)
                c.controllers[m[1]] = m[2];
            break;
        case 0xC0:
            if (m.size() == 2)
                c.program = m[1];
            break;
        case 0xD0:
            if (m.size() == 2)
                c.pressure = m[1];
            break;
        case 0xE0:
            if (m.size() == 3)
                c.bend = std::array<unsigned char, 2>{m[1], m[2]};
            break;
        default: break;
        }
    }
    for (unsigned char ch = 0; ch < 16; ++ch) {
        const ChannelState& c = channels[ch];
        const auto cc = static_cast<unsigned char>(0xB0 | ch);
        // The bank takes effect with the program change after it.
        for (unsigned char bank : {BankSelect, BankSelectLsb})
            if (c.controllers[bank])
                out.push_back({cc, bank, *c.controllers[bank]});
        if (c.program)
            out.push_back({static_cast<unsigned char>(0xC0 | ch), *c.program});
        // The other controllers follow in ascending number; the two bank selects were already
        // sent.
        for (unsigned char n = 0; n < ModeControllers; ++n)
            if (n != BankSelect && n != BankSelectLsb && c.controllers[n])
                out.push_back({cc, n, *c.controllers[n]});
        if (c.bend)
            out.push_back({static_cast<unsigned char>(0xE0 | ch), (*c.bend)[0], (*c.bend)[1]});
        if (c.pressure)
            out.push_back({static_cast<unsigned char>(0xD0 | ch), *c.pressure});
    }
    return out;
}
