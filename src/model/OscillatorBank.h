#pragma once

#include "ShortMessage.h"
#include "StripSettings.h"

#include <array>
#include <cstdint>

// The oscillators of the sixteen strips: which are on, each one's tick
// counter and where its wave stands. Pure state and rules; the owner sends
// what a tick yields and runs the timer only while anyOn().
//
// A strip fires when its counter reaches or passes a positive OscInterval,
// so an interval lowered below a running counter fires on the next tick; an
// interval of 0 or less never fires and does not count. The value sent is a
// triangle over 32 messages from OscMin up to OscMax and back (OscMin above
// OscMax runs it inverted).
class OscillatorBank
{
public:
    static constexpr int WaveLength = 32;

    // Strips outside 0..15 are off and count nothing.
    bool OscillatorOn(int strip) const { return valid(strip) && m_on[std::size_t(strip)]; }
    // Ticks counted since the strip's last message.
    std::int32_t OscillatorCount(int strip) const
    {
        return valid(strip) ? m_count[std::size_t(strip)] : 0;
    }
    bool anyOn() const;

    // Switching on starts the wave again at OscMin; the counter is left as it
    // is either way.
    void setOn(int strip, bool on);

    // One timer tick over the records: counts every strip that is on, then
    // for each that fires, in strip order, calls send(strip, message) with
    // its Control Change and restarts its counter. Mute and solo play no
    // part. Returns the number of messages.
    template <typename Send> int tick(const StripArray& strips, Send&& send)
    {
        for (std::size_t i = 0; i < m_on.size(); ++i) {
            if (m_on[i] && strips[i].OscInterval > 0)
                ++m_count[i];
        }
        int sent = 0;
        for (std::size_t i = 0; i < m_on.size(); ++i) {
            const StripSettings& r = strips[i];
            if (!m_on[i] || r.OscInterval <= 0 || m_count[i] < r.OscInterval)
                continue;
            m_count[i] = 0;
            const ShortMessage m = stripMessage(ControlChangeStatus, r.MidiChannel, r.OscController,
                                                waveValue(r.OscMin, r.OscMax, m_phase[i]));
            m_phase[i] = (m_phase[i] + 1) % WaveLength;
            ++sent;
            send(static_cast<int>(i), m);
        }
        return sent;
    }

    // The value of the message at `phase` (k mod 32 for the k-th message
    // since the strip was switched on, the first being k = 0):
    // min + (max - min) * p / 16 up to p = 16, then back down, rounded half
    // away from zero and clamped to a data byte.
    static std::uint8_t waveValue(std::int32_t min, std::int32_t max, int phase);

private:
    static constexpr bool valid(int strip) { return strip >= 0 && strip < StripCount; }

    std::array<bool, StripCount> m_on{};
    std::array<std::int32_t, StripCount> m_count{};
    std::array<int, StripCount> m_phase{};
};
