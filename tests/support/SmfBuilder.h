#pragma once

// Standard MIDI Files made in a test: a header and track chunks around
// track bodies the test writes byte by byte.
//
//   const Bytes file = smf::file(1, 480, {smf::tempo(0, 250000) + smf::EndOfTrack,
//                                         Bytes{0x00, 0x90, 60, 100} + smf::EndOfTrack});

#include <cstdint>
#include <vector>

namespace smf {

using Bytes = std::vector<unsigned char>;

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes bigEndian(std::uint32_t v, int n)
{
    Bytes b;
    for (int i = n - 1; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

inline Bytes chunk(const char* id, const Bytes& body)
{
    return Bytes(id, id + 4) + bigEndian(std::uint32_t(body.size()), 4) + body;
}

// A variable-length quantity (a delta time).
inline Bytes delta(std::uint32_t v)
{
    Bytes b{static_cast<unsigned char>(v & 0x7F)};
    while (v >>= 7)
        b.insert(b.begin(), static_cast<unsigned char>(0x80 | (v & 0x7F)));
    return b;
}

// A tempo meta event after `ticks`: `usPerQuarter` microseconds a quarter.
inline Bytes tempo(std::uint32_t ticks, std::uint32_t usPerQuarter)
{
    return delta(ticks) + Bytes{0xFF, 0x51, 0x03} + bigEndian(usPerQuarter, 3);
}

inline const Bytes EndOfTrack{0x00, 0xFF, 0x2F, 0x00};

inline Bytes file(int format, std::uint16_t division, const std::vector<Bytes>& tracks)
{
    Bytes f = chunk("MThd", bigEndian(std::uint32_t(format), 2) +
                                bigEndian(std::uint32_t(tracks.size()), 2) + bigEndian(division, 2));
    for (const Bytes& t : tracks)
        f = f + chunk("MTrk", t);
    return f;
}

} // namespace smf
