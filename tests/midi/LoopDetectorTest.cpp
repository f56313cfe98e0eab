/*
 * Tests LoopDetector: message keys that differ by bytes and by length, detection of a message that
 * keeps coming back within the echo window, passing of other or slower traffic, and the end of a
 * loop after a quiet time. Each test drives admit and passed with a microsecond clock it steps by
 * hand.
 */
#include "LoopDetector.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned char Cc[] = {0xB0, 7, 100};
constexpr unsigned char Note[] = {0x90, 60, 100};

TEST(LoopDetector, EqualMessagesHaveEqualKeysAndOthersDiffer)
{
    const unsigned char cc2[] = {0xB0, 7, 100};
    EXPECT_EQ(LoopDetector::key(Cc, 3), LoopDetector::key(cc2, 3));
    EXPECT_NE(LoopDetector::key(Cc, 3), LoopDetector::key(Note, 3));
    // Length is part of the key: the same first two bytes differ from all three.
    EXPECT_NE(LoopDetector::key(Cc, 2), LoopDetector::key(Cc, 3));
}

// A message that keeps coming back within milliseconds of being passed is a
// loop after a few rounds: from then on it is held, and found once.
TEST(LoopDetector, AStormIsStoppedAfterAFewRoundsAndFoundOnce)
{
    LoopDetector d;
    const auto k = LoopDetector::key(Cc, 3);
    std::int64_t now = 0;
    int passedOn = 0;
    // What is passed comes back 300 us later; what is held does not.
    for (int round = 0; round < 1000; ++round, now += 300) {
        // A refusal ends the storm; the rounds passed before it must be EchoesForLoop.
        if (!d.admit(k, now))
            break;
        d.passed(k, now);
        ++passedOn;
    }
    EXPECT_EQ(passedOn, LoopDetector::EchoesForLoop);
    EXPECT_TRUE(d.looping());
    EXPECT_EQ(d.loopsFound(), 1);
}

TEST(LoopDetector, WhatIsNotAnEchoPasses)
{
    struct Case
    {
        const char* what;
        std::int64_t comesBackAfterUs;
        bool sameMessage;
    };
    const Case cases[] = {
        {"a different message every 100 us", 100, false},
        {"the same message later than the window", LoopDetector::EchoWindowUs + 1, true},
    };
    for (const Case& c : cases) {
        LoopDetector d;
        std::int64_t now = 0;
        for (int round = 0; round < 20; ++round) {
            const unsigned char note[] = {0x90, static_cast<unsigned char>(round), 100};
            // The different-message case changes the note number each round, so no key repeats
            // within the 20 rounds.
            const auto k = c.sameMessage ? LoopDetector::key(Cc, 3) : LoopDetector::key(note, 3);
            EXPECT_TRUE(d.admit(k, now)) << c.what;
            d.passed(k, now);
            // In the second case each return comes just outside the echo window.
            now += c.comesBackAfterUs;
        }
        EXPECT_EQ(d.loopsFound(), 0) << c.what;
    }
}

TEST(LoopDetector, FreshMessagesPassDuringALoopAndItEndsWhenQuiet)
{
    LoopDetector d;
    const auto cc = LoopDetector::key(Cc, 3);
    const auto note = LoopDetector::key(Note, 3);
    std::int64_t now = 0;
    // Ten echoes 100 us apart must be enough to start a loop.
    for (int round = 0; round < 10; ++round, now += 100)
        if (d.admit(cc, now))
            d.passed(cc, now);
    ASSERT_TRUE(d.looping());
    // A different key still passes while the loop lasts.
    EXPECT_TRUE(d.admit(note, now));
    now += LoopDetector::QuietToEndUs + 1;
    // After the quiet time even the looping message is admitted and the loop ends, with no second
    // loop counted.
    EXPECT_TRUE(d.admit(cc, now));
    EXPECT_FALSE(d.looping());
    EXPECT_EQ(d.loopsFound(), 1);
}

} // namespace
