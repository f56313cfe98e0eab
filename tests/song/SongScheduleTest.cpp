/*
 * Checks that SongSchedule puts each event of a song, read through SongReader, on the microsecond
 * clock by way of the song's tempo map, and that SongCursor hands those events out from a chosen
 * song position, once or looping. Most tests share one song with a tempo change, built as bytes
 * with SmfBuilder. The helper walk drains a cursor by calling nextDue and then take for each
 * event, the order the tests rely on. Further tests cover turning a clock time back into a song
 * position, the state chased before an event index, and a song of no length.
 */
#include "SmfBuilder.h"
#include "SongCursor.h"
#include "SongReader.h"
#include "SongSchedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using smf::Bytes;
using smf::operator+;

// One event as a cursor hands it out: its clock time and bytes; the defaulted equality lets whole
// expected sequences compare in one EXPECT_EQ.
struct Due
{
    std::int64_t clockUs;
    Bytes bytes;
    friend bool operator==(const Due&, const Due&) = default;
};

// gtest finds this overload by argument-dependent lookup and uses it in failure messages: the
// clock time, then each byte as a decimal number.
void PrintTo(const Due& d, std::ostream* os)
{
    *os << d.clockUs << ":";
    for (unsigned char b : d.bytes)
        *os << " " << int(b);
}

// 480 ticks a quarter; 500 ms a quarter, 250 ms from tick 960 (1 s) on.
// A note on each of four channels, a quarter apart, and a controller at the
// end of the last quarter: song times 0, 0.5, 1, 1.25 and 1.5 s.
SongSchedule tempoChangeSong()
{
    // The second tempo event comes 960 ticks in, two quarters at 500 ms, so the faster tempo
    // starts at exactly 1 s.
    const Bytes tempoTrack = smf::tempo(0, 500000) + smf::tempo(960, 250000) + smf::EndOfTrack;
    // The events fall on ticks 0, 480, 960, 1440 and 1920; tick 1440, for example, is 1 s + 480 ×
    // 250000 / 480 = 1.25 s.
    const Bytes music = Bytes{0x00, 0x90, 60, 100} + smf::delta(480) + Bytes{0x91, 62, 100} +
                        smf::delta(480) + Bytes{0x92, 64, 100} + smf::delta(480) +
                        Bytes{0x93, 65, 100} + smf::delta(480) + Bytes{0xBF, 7, 90} + smf::EndOfTrack;
    const Bytes file = smf::file(1, 480, {tempoTrack, music});
    std::string error;
    std::optional<Song> song = SongReader::read(file.data(), file.size(), error);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(song) << error;
    // An empty Song keeps a failed read from throwing here, so the failure is reported instead.
    return SongSchedule(song.value_or(Song{}));
}

// Takes at most count events and stops early once nextDue has nothing left, so tests can ask for
// more than the song holds.
std::vector<Due> walk(SongCursor& cursor, int count)
{
    std::vector<Due> dues;
    for (int i = 0; i < count; ++i) {
        const std::optional<std::int64_t> due = cursor.nextDue();
        if (!due)
            break;
        dues.push_back({*due, cursor.take().bytes});
    }
    return dues;
}

TEST(SongSchedule, EachEventIsDueAtItsTimeThroughTheTempoMap)
{
    const SongSchedule schedule = tempoChangeSong();
    ASSERT_EQ(schedule.lengthUs(), 1500000);
    const Bytes n0{0x90, 60, 100}, n1{0x91, 62, 100}, n2{0x92, 64, 100}, n3{0x93, 65, 100},
        level{0xBF, 7, 90};
    constexpr std::int64_t T = 1'000'000; // the clock when play starts
    struct Case
    {
        const char* what;
        std::int64_t fromUs;
        bool loop;
        int takes;
        std::vector<Due> expected;
    };
    // Traces: from 1.1 s, n3 at 1.25 s is 150 ms away and level at 1.5 s is 400 ms away. Looping
    // from 1.25 s, the second pass starts at T + 1.5 s − 1.25 s = T + 250000, the same instant as
    // level, so n0 follows level there.
    const Case cases[] = {
        {"from the start: half a second a quarter, then a quarter of a second", 0, false, 10,
         {{T, n0}, {T + 500000, n1}, {T + 1000000, n2}, {T + 1250000, n3}, {T + 1500000, level}}},
        {"from after the tempo change: the next event, at its distance", 1100000, false, 10,
         {{T + 150000, n3}, {T + 400000, level}}},
        {"from an event's own time: that event first", 500000, false, 1, {{T, n1}}},
        {"from beyond the end: only what stands at the end", 1500000 + 1, false, 10, {{T, level}}},
        {"looping: the song again at its length, each pass exact", 1250000, true, 8,
         {{T, n3},
          {T + 250000, level},
          {T + 250000, n0},
          {T + 750000, n1},
          {T + 1250000, n2},
          {T + 1500000, n3},
          {T + 1750000, level},
          {T + 1750000, n0}}},
    };
    for (const Case& c : cases) {
        // A fresh cursor for each case, so no position or pass count carries over.
        SongCursor cursor(schedule);
        cursor.setLoop(c.loop);
        cursor.start(c.fromUs, T);
        EXPECT_EQ(walk(cursor, c.takes), c.expected) << c.what;
    }
}

TEST(SongSchedule, ManyPassesDoNotDrift)
{
    const SongSchedule schedule = tempoChangeSong();
    SongCursor cursor(schedule);
    cursor.setLoop(true);
    cursor.start(0, 0);
    // Five events a pass: 999 full passes plus three takes (n0, n1, n2) leaves n3 of pass 999
    // next, at an exact integer multiple of the length plus 1.25 s.
    walk(cursor, 5 * 999 + 3);
    EXPECT_EQ(cursor.passes(), 999);
    EXPECT_EQ(cursor.nextDue(), 999 * schedule.lengthUs() + 1250000);
    // Looping switched off during a pass: it ends with that pass.
    cursor.setLoop(false);
    // Only n3 and level of the current pass remain.
    EXPECT_EQ(walk(cursor, 10).size(), 2u);
    EXPECT_FALSE(cursor.nextDue());
}

TEST(SongSchedule, PositionOnTheClock)
{
    const SongSchedule schedule = tempoChangeSong();
    SongCursor cursor(schedule);
    cursor.start(500000, 10'000'000);
    struct Case
    {
        std::int64_t clockUs;
        bool loop;
        std::int64_t expected;
    };
    // Worked values from song 0.5 s at clock 10 s: clock 10.25 s gives 0.75 s; clock 9 s would be
    // −0.5 s and gives 0; clock 20 s without looping stops at the 1.5 s length; looping, clock
    // 11.25 s gives 1.75 s, which wraps to 0.25 s.
    const Case cases[] = {
        {10'000'000, false, 500000}, {10'250'000, false, 750000}, {9'000'000, false, 0},
        {20'000'000, false, 1500000}, {11'250'000, true, 250000}, {10'900'000, true, 1400000},
    };
    for (const Case& c : cases) {
        cursor.setLoop(c.loop);
        EXPECT_EQ(cursor.positionAt(c.clockUs), c.expected) << c.clockUs << (c.loop ? " looping" : "");
    }
}

TEST(SongSchedule, TheStateBeforeAPlaceIsEveryLastValueAndNoNote)
{
    const Bytes sysex{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    Song song;
    const std::vector<Bytes> before{
        sysex,
        {0x92, 60, 100},     // a note: never chased
        {0xB2, 7, 50},       // superseded below
        {0xB2, 0, 1},        // bank select, MSB
        {0xC2, 20},          // superseded below
        {0xB2, 10, 30},      {0xC2, 24},          {0xB2, 32, 2}, // bank select, LSB
        {0xB2, 7, 80},       {0xE2, 0x10, 0x50},  {0xD2, 33},
        {0xB2, 123, 0},      // a channel mode message: not state
        {0xB9, 91, 40},      {0x82, 60, 0},
    };
    std::int64_t t = 0;
    for (const Bytes& m : before)
        song.events.push_back({t += 1000, m});
    song.events.push_back({t + 1000, {0xB2, 7, 127}}); // after the place
    const SongSchedule schedule(song);
    struct Case
    {
        const char* what;
        std::size_t index;
        std::vector<Bytes> expected;
    };
    // The last case fixes both content and order: the system-exclusive message first, then bank
    // select MSB and LSB, the program, the other controllers, bend and pressure, then the other
    // channel. Only the last value of each survives; notes, the note-off and controller 123 are
    // absent.
    const Case cases[] = {
        {"at the start: nothing", 0, {}},
        {"after the system-exclusive message", 1, {sysex}},
        {"everything before the last controller",
         before.size(),
         {sysex,
          {0xB2, 0, 1},
          {0xB2, 32, 2},
          {0xC2, 24},
          {0xB2, 7, 80},
          {0xB2, 10, 30},
          {0xE2, 0x10, 0x50},
          {0xD2, 33},
          {0xB9, 91, 40}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schedule.stateBefore(c.index), c.expected) << c.what;
    // An exact time gives the event at that time, and one microsecond later gives the next event's
    // index.
    EXPECT_EQ(schedule.indexAt(t), before.size() - 1);
    EXPECT_EQ(schedule.indexAt(t + 1), before.size());
}

TEST(SongSchedule, ASongOfNoLengthDoesNotLoop)
{
    Song song;
    // The only event is at 0, so the length is 0; asked for five events while looping, the cursor
    // still gives just one.
    song.events.push_back({0, {0x90, 60, 100}});
    const SongSchedule schedule(song);
    SongCursor cursor(schedule);
    cursor.setLoop(true);
    cursor.start(0, 0);
    EXPECT_EQ(walk(cursor, 5).size(), 1u);
}

} // namespace
