#pragma once

#include "SongSchedule.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Walks a song against a clock: each event is due at an absolute time,
// the clock time of the song's start in this pass plus the event's own
// time, so waiting late for one event never shifts the next (no drift).
// Looping, the song starts again at its length; a song of no length does
// not loop. Pure: the clock's times are given.
class SongCursor
{
public:
    explicit SongCursor(const SongSchedule& schedule) : m_schedule(schedule) {}

    // The song stands at `songUs` at clock time `clockUs`.
    void start(std::int64_t songUs, std::int64_t clockUs);
    void setLoop(bool on) { m_loop = on; }
    bool loop() const { return m_loop; }

    // Clock time the next event is due; none once the song is over.
    std::optional<std::int64_t> nextDue() const;
    // The next event, and the cursor moves past it (around, when looping).
    const SongEvent& take();
    // How many times the song started again.
    int passes() const { return m_passes; }
    std::size_t index() const { return m_index; }

    // The song's time at clock time `clockUs`, within 0..length.
    std::int64_t positionAt(std::int64_t clockUs) const
    {
        return position(m_origin, clockUs, m_schedule.lengthUs(), m_loop);
    }
    // Clock time of the song's time 0 in this pass.
    std::int64_t origin() const { return m_origin; }
    // The song's time at `clockUs` for a pass that began at `origin`.
    static std::int64_t position(std::int64_t origin, std::int64_t clockUs, std::int64_t lengthUs,
                                 bool loop);

private:
    void wrapIfOver();

    const SongSchedule& m_schedule;
    std::size_t m_index = 0;
    // Clock time of the song's time 0 in this pass.
    std::int64_t m_origin = 0;
    bool m_loop = false;
    int m_passes = 0;
};
