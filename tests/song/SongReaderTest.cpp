/*
 * Checks that SongReader turns Standard MIDI File bytes, built with the smf helpers, into timed
 * messages and a length, or refuses them with one of a few fixed error texts. timeline() reduces a
 * Song to pairs of time and bytes, so a whole result compares in one EXPECT_EQ. Expected times are
 * in microseconds, derived from delta ticks, division and tempo.
 */
#include "SmfBuilder.h"
#include "SongReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using smf::Bytes;
using smf::chunk;
using smf::EndOfTrack;
using smf::operator+;

std::optional<Song> read(const Bytes& file, std::string& error)
{
    return SongReader::read(file.data(), file.size(), error);
}

struct Timed
{
    std::int64_t us;
    Bytes bytes;
    friend bool operator==(const Timed&, const Timed&) = default;
};
std::vector<Timed> timeline(const Song& s)
{
    std::vector<Timed> t;
    for (const SongEvent& e : s.events)
        t.push_back({e.timeUs, e.bytes});
    return t;
}

TEST(SongReader, WhatAFileHoldsAndWhen)
{
    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<Timed> expected;
        // lengthUs follows the end-of-track event when there is one: 0x81 0x40 is 192 ticks, two
        // quarters at division 96, so one second after the only note.
        std::int64_t lengthUs;
    };
    // Worked times: 0x83 0x60 is 3·128+96 = 480 ticks, one quarter at 500000 µs. Tempo 0x0F4240 is
    // 1000000 µs a quarter, so 100 ticks at division 100 take one second and 50 take half. The
    // split system-exclusive message resumes after 16 ticks, 16/96 of 500000, which is 83333.
    // 0xE728 means 25 frames of 40 ticks, so 0x87 0x68, 1000 ticks, is one second.
    const Case cases[] = {
        {"one note at 120 bpm, 480 ticks a quarter",
         smf::file(0, 480, {Bytes{0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0} + EndOfTrack}),
         {{0, {0x90, 60, 100}}, {500000, {0x80, 60, 0}}}, 500000},
        {"running status expanded",
         smf::file(0, 96, {Bytes{0x00, 0xB0, 7, 100, 0x00, 10, 64, 0x60, 0xC0, 5} + EndOfTrack}),
         {{0, {0xB0, 7, 100}}, {0, {0xB0, 10, 64}}, {500000, {0xC0, 5}}}, 500000},
        {"a tempo change halfway",
         smf::file(0, 100, {Bytes{0x64, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0x90, 1, 1, 0x64, 0x90, 2, 2} +
                      EndOfTrack}),
         // 100 ticks at 500 ms, then 250 ms a quarter.
         {{500000, {0x90, 1, 1}}, {750000, {0x90, 2, 2}}}, 750000},
        {"format 1: the tempo track applies to the others and tracks merge in time",
         smf::file(1, 100, {Bytes{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40} + EndOfTrack,
                      Bytes{0x64, 0x91, 5, 5} + EndOfTrack, Bytes{0x32, 0x92, 6, 6} + EndOfTrack}),
         {{500000, {0x92, 6, 6}}, {1000000, {0x91, 5, 5}}}, 1000000},
        {"a system-exclusive message whole, and one in two packets",
         smf::file(0, 96, {Bytes{0x00, 0xF0, 0x03, 0x41, 0x10, 0xF7, 0x00, 0xF0, 0x02, 0x7E, 0x7F, 0x10, 0xF7, 0x02,
                           0x09, 0xF7} + EndOfTrack}),
         {{0, {0xF0, 0x41, 0x10, 0xF7}}, {83333, {0xF0, 0x7E, 0x7F, 0x09, 0xF7}}}, 83333},
        {"a system-exclusive message with a stray status byte is left out",
         smf::file(0, 96, {Bytes{0x00, 0xF0, 0x03, 0x41, 0x90, 0xF7, 0x00, 0x90, 1, 1} + EndOfTrack}),
         {{0, {0x90, 1, 1}}}, 0},
        {"the end of track sets the length",
         smf::file(0, 96, {Bytes{0x00, 0x90, 1, 1, 0x81, 0x40, 0xFF, 0x2F, 0x00}}), {{0, {0x90, 1, 1}}}, 1000000},
        {"a track without its end stops with its chunk", smf::file(0, 96, {Bytes{0x00, 0x90, 1, 1}}),
         {{0, {0x90, 1, 1}}}, 0},
        {"25 fps, 40 ticks a frame: a tick is a millisecond",
         smf::file(0, 0xE728, {Bytes{0x00, 0x90, 1, 1, 0x87, 0x68, 0x80, 1, 0} + EndOfTrack}),
         {{0, {0x90, 1, 1}}, {1000000, {0x80, 1, 0}}}, 1000000},
        {"an unknown chunk is skipped",
         [] {
             Bytes f = smf::file(0, 96, {});
             // Byte 11 is the low byte of the header's track count; the empty file is given one
             // track, so the unknown chunk must be skipped to reach it.
             f[11] = 1; // one track
             return f + chunk("XFIH", {1, 2, 3}) + chunk("MTrk", Bytes{0x00, 0xC1, 9} + EndOfTrack);
         }(),
         {{0, {0xC1, 9}}}, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Song> song = read(c.file, error);
        // ASSERT stops at the first refused case and prints its error, because the checks below
        // would read an empty optional.
        ASSERT_TRUE(song.has_value()) << c.what << ": " << error;
        EXPECT_EQ(timeline(*song), c.expected) << c.what;
        EXPECT_EQ(song->lengthUs, c.lengthUs) << c.what;
    }
}

TEST(SongReader, AFileThatCannotBePlayedSaysWhy)
{
    const Bytes good = smf::file(0, 96, {Bytes{0x00, 0x90, 60, 100} + EndOfTrack});
    struct Case
    {
        const char* what;
        Bytes file;
        const char* error;
    };
    // A delta time may use at most four bytes, so a fifth byte is damage. A header counting more
    // tracks than chunks follow is cut short.
    const Case cases[] = {
        {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "This is not a MIDI file"},
        {"empty", {}, "This is not a MIDI file"},
        {"format 2", smf::file(2, 96, {EndOfTrack}), "MIDI files of format 2 cannot be played"},
        {"division 0", smf::file(0, 0, {EndOfTrack}), "The MIDI file is damaged"},
        {"format 0 with two tracks", smf::file(0, 96, {EndOfTrack, EndOfTrack}), "The MIDI file is damaged"},
        {"data before any status", smf::file(0, 96, {Bytes{0x00, 60, 100} + EndOfTrack}), "The MIDI file is damaged"},
        {"a status byte inside a message", smf::file(0, 96, {Bytes{0x00, 0x90, 60, 0x90} + EndOfTrack}),
         "The MIDI file is damaged"},
        {"a delta time of five bytes", smf::file(0, 96, {Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1}}),
         "The MIDI file is damaged"},
        {"a real-time byte in a track", smf::file(0, 96, {Bytes{0x00, 0xF8} + EndOfTrack}), "The MIDI file is damaged"},
        {"a message cut by its chunk's end", smf::file(0, 96, {Bytes{0x00, 0x90, 60}}), "The MIDI file is cut short"},
        {"a meta event longer than its chunk", smf::file(0, 96, {Bytes{0x00, 0xFF, 0x01, 0x10, 'a'}}),
         "The MIDI file is cut short"},
        {"a track missing", [] {
             Bytes f = smf::file(1, 96, {EndOfTrack});
             // The header now counts two tracks, while only one chunk follows.
             f[11] = 2;
             return f;
         }(), "The MIDI file is cut short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.file, error).has_value()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }

    // Every cut of a good file is refused: nothing half read is played.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        // Each prefix from the empty file up to one byte short is tried, and every one must fail
        // with some message, so no cut point yields a partial song.
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(read(cut, error).has_value()) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
}

} // namespace
