#include "GuiSession.h"

#include <gtest/gtest.h>

// A screen reader can find the console's controls by their spoken names,
// read their values and move them; a move over AT-SPI sends MIDI like a hand.
TEST(GuiAccessibility, ControlsAreNamedAndAFaderMovesThroughAtSpi)
{
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.error().toStdString();

    bool ok = false;
    const QString roles = session.accessible({"role", "Fader 3", "role", "Knob 37", "role", "Pan 3", "role",
                                              "Mute 3", "role", "Solo 3", "role", "Group 3"},
                                             &ok);
    ASSERT_TRUE(ok) << session.error().toStdString();
    EXPECT_TRUE(roles.contains("Fader 3:slider")) << roles.toStdString();
    EXPECT_TRUE(roles.contains("Knob 37:dial")) << roles.toStdString();
    EXPECT_TRUE(roles.contains("Pan 3:slider")) << roles.toStdString();
    EXPECT_TRUE(roles.contains("Mute 3:check box")) << roles.toStdString();
    EXPECT_TRUE(roles.contains("Solo 3:check box")) << roles.toStdString();
    EXPECT_TRUE(roles.contains("Group 3:spin button")) << roles.toStdString();

    const QString values = session.accessible({"get", "Pan 3", "set", "Fader 3", "77", "get", "Fader 3"}, &ok);
    ASSERT_TRUE(ok) << session.error().toStdString();
    EXPECT_TRUE(values.contains("Pan 3=63")) << values.toStdString();
    EXPECT_TRUE(values.contains("Fader 3=77")) << values.toStdString();
    const std::vector<GuiSession::Message> msgs = session.waitForMessages(1);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), (GuiSession::Message{0xB2, 0x07, 77}));
}
