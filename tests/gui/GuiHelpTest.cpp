// The two help windows in the program itself, from the keyboard alone: F11
// opens the controller reference, whose tree is read with the arrow keys as a
// screen reader user would; F2 opens the borderless about box and Escape
// closes it again.
#include "GuiSession.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiHelp, F11ReadsAControllerFromTheKeyboardAndF2ClosesWithEscape)
{
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.diagnosis();

    ASSERT_TRUE(session.key(QStringLiteral("F11"))) << session.diagnosis();
    const QString reference = session.waitForWindowNamed(QStringLiteral("MIDI Controller"));
    ASSERT_FALSE(reference.isEmpty()) << session.diagnosis();
    // Root, then 0, 1, 5, 6 and 7.
    QStringList keys{QStringLiteral("Home")};
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Down");
    ASSERT_TRUE(session.keyIn(reference, keys)) << session.diagnosis();
    bool ok = false;
    QString said;
    for (int tries = 0; tries < 50 && !said.contains(QStringLiteral("Main Volume")); ++tries)
        said = session.accessible({"text", "Description"}, &ok).trimmed();
    EXPECT_EQ(said, QStringLiteral("Description=Main Volume of the midi channel")) << session.error().toStdString();
    ASSERT_TRUE(session.keyIn(reference, {QStringLiteral("Escape")})) << session.diagnosis();
    ASSERT_TRUE(session.waitForWindowGone(QStringLiteral("MIDI Controller"))) << session.diagnosis();

    ASSERT_TRUE(session.key(QStringLiteral("F2"))) << session.diagnosis();
    const QString about = session.waitForWindowNamed(QStringLiteral("About Tarnovelle"));
    ASSERT_FALSE(about.isEmpty()) << session.diagnosis();
    ASSERT_TRUE(session.keyIn(about, {QStringLiteral("Escape")})) << session.diagnosis();
    EXPECT_TRUE(session.waitForWindowGone(QStringLiteral("About Tarnovelle"))) << session.diagnosis();

    // Reading help sends nothing, and the console still takes the keyboard.
    const std::size_t before = session.settle().size();
    ASSERT_TRUE(session.key(QStringLiteral("Insert"))) << session.diagnosis();
    EXPECT_GT(session.waitForMessages(before + 1).size(), before) << session.diagnosis();
}

} // namespace
