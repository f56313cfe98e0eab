#include "GuiSession.h"

#include <gtest/gtest.h>

// A fader dragged with the real pointer sends its control changes on the
// strip's channel to a real JACK client.
TEST(GuiFader, DraggingFaderThreeSendsItsControlChanges)
{
    GuiSession session;
    ASSERT_TRUE(session.start()) << session.error().toStdString();
    // Strip 3's fader spans panel x 96..127, y 384..560; press on its slot
    // and pull it up.
    ASSERT_TRUE(session.drag(QPoint(111, 520), QPoint(111, 420))) << session.error().toStdString();
    const std::vector<GuiSession::Message> msgs = session.settle();
    ASSERT_GE(msgs.size(), 2u);
    for (const GuiSession::Message& m : msgs) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[0], 0xB2);
        EXPECT_EQ(m[1], 0x07);
    }
    // Values rise with the pull, and the release repeats the final one.
    EXPECT_GT(msgs.back()[2], msgs.front()[2]);
    EXPECT_EQ(msgs[msgs.size() - 2], msgs.back());
}
