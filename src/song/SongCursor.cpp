/*
 * Implements the song cursor's bookkeeping. start fixes the index and the clock origin; nextDue
 * turns the event at the index into an absolute clock time; take hands that event over, wrapping
 * to the next pass first when looping. position is static, so callers that keep only an origin can
 * compute the song's time without a cursor.
 */
#include "SongCursor.h"

#include <algorithm>

void SongCursor::start(std::int64_t songUs, std::int64_t clockUs)
{
    // The origin is the clock time of song time 0. Starting at song time 2 s at clock time 10 s
    // gives an origin of 8 s, so an event at 3 s falls due at clock time 11 s.
    songUs = std::clamp<std::int64_t>(songUs, 0, m_schedule.lengthUs());
    m_index = m_schedule.indexAt(songUs);
    m_origin = clockUs - songUs;
    m_passes = 0;
}

void SongCursor::wrapIfOver()
{
    // The cursor wraps only past the last event, only while looping, and only for a song with
    // length; each wrap moves the origin on by one song length.
    if (m_index >= m_schedule.events().size() && m_loop && m_schedule.lengthUs() > 0) {
        m_index = 0;
        m_origin += m_schedule.lengthUs();
        ++m_passes;
    }
}

std::optional<std::int64_t> SongCursor::nextDue() const
{
    const auto& events = m_schedule.events();
    if (m_index < events.size())
        return m_origin + events[m_index].timeUs;
    // The end: the next pass's first event, at the song's length.
    if (m_loop && m_schedule.lengthUs() > 0 && !events.empty())
        return m_origin + m_schedule.lengthUs() + events.front().timeUs;
    return std::nullopt;
}

const SongEvent& SongCursor::take()
{
    // Wrapping first keeps the index in range when the last event was taken during looping.
    // Outside a loop, the caller must check nextDue before calling take.
    wrapIfOver();
    const SongEvent& event = m_schedule.events()[m_index];
    ++m_index;
    return event;
}

std::int64_t SongCursor::position(std::int64_t origin, std::int64_t clockUs, std::int64_t lengthUs,
                                  bool loop)
{
    std::int64_t at = clockUs - origin;
    // While looping, a clock past the end folds back into the song: with a length of 10 s, 23 s
    // gives 3 s. A clock earlier than the origin clamps to 0.
    if (loop && lengthUs > 0 && at > lengthUs)
        at %= lengthUs;
    return std::clamp<std::int64_t>(at, 0, lengthUs);
}
