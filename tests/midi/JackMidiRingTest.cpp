/*
 * Tests JackMidiRing, a byte ring of whole MIDI messages: how many messages of one size fit a
 * capacity, refusal of empty and overlong messages, order and wholeness across the end of the
 * buffer, a read limit given as a write position, a taker that refuses, and clear. Messages are
 * runs of counting bytes, so a reordered or torn message shows in a comparison.
 */
#include "backends/jack/JackMidiRing.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
// As a read limit, holds nothing back.
constexpr std::uint64_t Everything = std::numeric_limits<std::uint64_t>::max();

// Bytes first, first + 1, and so on, wrapping past 255 through the cast.
Bytes message(std::size_t size, unsigned char first)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
}

// Takes up to `count` messages, joined again where they wrap.
std::vector<Bytes> take(JackMidiRing& ring, std::size_t count = 1000,
                        std::uint64_t limit = Everything)
{
    std::vector<Bytes> taken;
    // The reader hands each message as two spans, the second holding what wrapped to the ring's
    // start; returning false stops it and leaves that message unread.
    ring.read(limit, [&](const unsigned char* first, std::size_t firstSize,
                         const unsigned char* second, std::size_t secondSize) {
        // A count of 0 refuses the very first message.
        if (taken.size() == count)
            return false;
        Bytes bytes(first, first + firstSize);
        bytes.insert(bytes.end(), second, second + secondSize);
        taken.push_back(std::move(bytes));
        return true;
    });
    return taken;
}

bool put(JackMidiRing& ring, const Bytes& bytes)
{
    return ring.write(bytes.data(), bytes.size());
}

struct RoomCase
{
    const char* name;
    std::size_t capacity;
    std::size_t size;
    // Messages of `size` that fit in the empty ring, exactly.
    std::size_t fit;
};

class JackMidiRingRoomTest : public ::testing::TestWithParam<RoomCase>
{
};

TEST_P(JackMidiRingRoomTest, TakesExactlyWhatFitsAndRefusesTheNextOne)
{
    const RoomCase& c = GetParam();
    JackMidiRing ring(c.capacity);
    for (std::size_t n = 0; n < c.fit; ++n)
        ASSERT_TRUE(put(ring, message(c.size, static_cast<unsigned char>(n)))) << n;
    // Full: the ring takes no more messages of this size.
    EXPECT_FALSE(put(ring, message(c.size, 0))) << "one more than fits was taken";
    // One taken: exactly one more fits.
    ASSERT_EQ(take(ring, 1).size(), 1u);
    EXPECT_TRUE(put(ring, message(c.size, 1)));
    EXPECT_FALSE(put(ring, message(c.size, 2)));
}

// The counts match records of a 4-byte header plus the message rounded up to 4 bytes: 3 bytes take
// 8 (32768 / 8 = 4096), 1 and 4 take 8 (64 / 8), 5 take 12 (64 / 12 = 5), 60 take 64.
INSTANTIATE_TEST_SUITE_P(
    Sizes, JackMidiRingRoomTest,
    ::testing::Values(RoomCase{"ThreeByteMessages", 32768, 3, 4096},
                      RoomCase{"OneByteMessages", 64, 1, 8},
                      RoomCase{"FourByteMessages", 64, 4, 8},
                      RoomCase{"FiveByteMessages", 64, 5, 5},
                      RoomCase{"TheLongestMessage", 64, 60, 1}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return info.param.name; });

TEST(JackMidiRingTest, RefusesEmptyAndOverlongMessages)
{
    JackMidiRing ring(64);
    // 64 bytes less one 4-byte header.
    EXPECT_EQ(ring.maxMessageSize(), 60u);
    EXPECT_FALSE(put(ring, Bytes{}));
    EXPECT_FALSE(put(ring, message(61, 0)));
    EXPECT_TRUE(take(ring).empty());
}

TEST(JackMidiRingTest, MessagesComeOutWholeAndInOrderAcrossTheEnd)
{
    // 64 bytes: records of 7-byte messages (12 bytes) and 13-byte ones (20)
    // start at ever other places, so bytes wrap round the end at every offset.
    JackMidiRing ring(64);
    std::vector<Bytes> sent;
    std::vector<Bytes> received;
    for (int n = 0; n < 200; ++n) {
        // Every third message is 13 bytes, the others 7.
        const Bytes bytes = message(n % 3 == 0 ? 13 : 7, static_cast<unsigned char>(n));
        // A refused write must fit once everything has been drained; only where the drains fall
        // depends on the sizes.
        if (!put(ring, bytes)) {
            for (Bytes& got : take(ring))
                received.push_back(std::move(got));
            ASSERT_TRUE(put(ring, bytes)) << n;
        }
        sent.push_back(bytes);
    }
    for (Bytes& got : take(ring))
        received.push_back(std::move(got));
    EXPECT_EQ(received, sent);
}

TEST(JackMidiRingTest, TheReaderStopsWhereItIsToldAndWhereTheTakerRefuses)
{
    JackMidiRing ring(64);
    ASSERT_TRUE(put(ring, message(3, 1)));
    // The second message starts at this position, so a read limited to it stops after the first.
    const std::uint64_t held = ring.writePosition();
    ASSERT_TRUE(put(ring, message(3, 2)));
    // Held back from `held` on: only the first one leaves.
    EXPECT_EQ(take(ring, 1000, held), std::vector<Bytes>{message(3, 1)});
    // The read position stops exactly at the limit.
    EXPECT_EQ(ring.readPosition(), held);
    // A taker that refuses (the port's buffer is full) leaves it there.
    EXPECT_TRUE(take(ring, 0).empty());
    EXPECT_EQ(take(ring), std::vector<Bytes>{message(3, 2)});
    EXPECT_EQ(ring.readPosition(), ring.writePosition());
}

TEST(JackMidiRingTest, ClearForgetsWhatWasWritten)
{
    JackMidiRing ring(64);
    ASSERT_TRUE(put(ring, message(30, 0)));
    ASSERT_TRUE(put(ring, message(20, 0)));
    // The records take 36 and 24 of 64 bytes, leaving 4, too few for another 24.
    EXPECT_FALSE(put(ring, message(20, 0)));
    ring.clear();
    EXPECT_TRUE(take(ring).empty());
    // After clear the whole ring is free again, for the longest message.
    EXPECT_TRUE(put(ring, message(60, 9)));
    EXPECT_EQ(take(ring), std::vector<Bytes>{message(60, 9)});
}

} // namespace
