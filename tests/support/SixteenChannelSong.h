#pragma once

// A song on all sixteen channels with a tempo change, and when each of its
// messages is due, worked out here from the tempo map (not by the reader):
// 480 ticks a quarter, 500 ms a quarter for the first two quarters (1 s),
// then 250 ms a quarter for two more (0.5 s). Each channel sets its program
// and level at the start and plays sixteen short notes, a sixteenth apart,
// shifted a little per channel so that channels meet only now and then.

#include "SmfBuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace smf {

struct DueMessage
{
    std::int64_t us = 0;
    Bytes bytes;
};

struct TimedSong
{
    Bytes file;
    // In the order they must leave: by time, then track, then place.
    std::vector<DueMessage> messages;
    std::int64_t lengthUs = 0;
};

inline std::int64_t sixteenChannelTime(std::uint32_t tick)
{
    constexpr std::int64_t Change = 960;
    return tick <= Change ? std::int64_t(tick) * 500000 / 480
                          : 1000000 + (std::int64_t(tick) - Change) * 250000 / 480;
}

inline TimedSong sixteenChannelSong()
{
    struct At
    {
        std::uint32_t tick;
        Bytes bytes;
    };
    TimedSong song;
    std::vector<Bytes> tracks{tempo(0, 500000) + tempo(960, 250000) + delta(960) +
                              Bytes{0xFF, 0x2F, 0x00}};
    std::vector<At> all;
    for (unsigned char c = 0; c < 16; ++c) {
        const auto level = static_cast<unsigned char>(100 - c);
        std::vector<At> track{{0, {static_cast<unsigned char>(0xC0 | c), c}},
                              {0, {static_cast<unsigned char>(0xB0 | c), 7, level}}};
        const std::uint32_t shift = (c * 7u) % 60u;
        for (std::uint32_t k = 0; k < 16; ++k) {
            const auto note = static_cast<unsigned char>(36 + c + k % 12);
            track.push_back({k * 120 + shift, {static_cast<unsigned char>(0x90 | c), note, 100}});
            track.push_back({k * 120 + shift + 60, {static_cast<unsigned char>(0x80 | c), note, 0}});
        }
        Bytes body;
        std::uint32_t last = 0;
        for (const At& a : track) {
            body = body + delta(a.tick - last) + a.bytes;
            last = a.tick;
        }
        tracks.push_back(body + delta(1920 - last) + Bytes{0xFF, 0x2F, 0x00});
        all.insert(all.end(), track.begin(), track.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const At& a, const At& b) { return a.tick < b.tick; });
    for (const At& a : all)
        song.messages.push_back({sixteenChannelTime(a.tick), a.bytes});
    song.file = file(1, 480, tracks);
    song.lengthUs = sixteenChannelTime(1920);
    return song;
}

} // namespace smf
