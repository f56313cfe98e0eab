/*
 * Checks FeedbackPacer, which lets a value go out at most once per interval for each control.
 * offer says whether a value may go now, or else keeps it as that control's one waiting value.
 * nextDue gives when the earliest waiting value may go, and takeDue hands over the values due by a
 * given time.
 */
#include "FeedbackPacer.h"

#include <gtest/gtest.h>

namespace {

using Sent = QList<std::pair<QString, int>>;

TEST(FeedbackPacerTest, OncePerIntervalPerControlAndTheLastValueArrives)
{
    FeedbackPacer p(10);
    EXPECT_TRUE(p.offer("Fader 1", 1, 100));
    EXPECT_TRUE(p.offer("Fader 2", 5, 101)) << "each control has its own pace";
    EXPECT_FALSE(p.offer("Fader 1", 2, 103));
    EXPECT_FALSE(p.offer("Fader 1", 3, 109));
    // Fader 1 went at 100, so with the interval of 10 its waiting value is due at 110.
    EXPECT_EQ(p.nextDue(), 110);
    EXPECT_TRUE(p.takeDue(109).isEmpty());
    EXPECT_EQ(p.takeDue(110), (Sent{{"Fader 1", 3}})) << "the waiting value replaced, not queued";
    EXPECT_EQ(p.nextDue(), std::nullopt);
    // Sent at 110: the next one waits until 120.
    EXPECT_FALSE(p.offer("Fader 1", 4, 115));
    EXPECT_TRUE(p.takeDue(119).isEmpty());
    EXPECT_EQ(p.takeDue(125), (Sent{{"Fader 1", 4}}));
    // After a quiet interval a value goes at once.
    EXPECT_TRUE(p.offer("Fader 1", 9, 200));
}

TEST(FeedbackPacerTest, AValueThatMayGoReplacesOneWaiting)
{
    FeedbackPacer p(10);
    EXPECT_TRUE(p.offer("Knob 1", 1, 0));
    EXPECT_FALSE(p.offer("Knob 1", 2, 5));
    // At 10 the interval since 0 has passed, so value 3 goes at once and the waiting value 2 is
    // dropped.
    EXPECT_TRUE(p.offer("Knob 1", 3, 10));
    EXPECT_TRUE(p.takeDue(30).isEmpty()) << "the newer value went; the older never follows it";
    p.offer("Knob 2", 1, 40);
    p.offer("Knob 2", 2, 41);
    p.forget("Knob 2");
    EXPECT_EQ(p.nextDue(), std::nullopt);
}

} // namespace
