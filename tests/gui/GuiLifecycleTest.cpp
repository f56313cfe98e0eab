// The end of a session: SIGTERM (a desktop logging out, a terminal's Ctrl+C,
// a test tearing down) closes the console as Exit does. It exits cleanly
// with a help window open, and where the user put the window is in the
// settings.
#include "GuiSession.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(GuiLifecycle, SigtermClosesAsExitDoesAndKeepsWhatTheUserChanged)
{
    GuiSession session;
    ASSERT_TRUE(session.start()) << session.diagnosis();

    // The window moved, then a help window opened: once that window shows,
    // the move before it has been handled too.
    bool moved = false;
    session.tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), session.windowId(), QStringLiteral("123"),
                                             QStringLiteral("77")},
                 &moved);
    ASSERT_TRUE(moved) << session.diagnosis();
    ASSERT_TRUE(session.key(QStringLiteral("F11"))) << session.diagnosis();
    ASSERT_FALSE(session.waitForWindowNamed(QStringLiteral("MIDI Controller")).isEmpty()) << session.diagnosis();

    EXPECT_TRUE(session.terminateProgram()) << "the console did not close by itself with exit code 0\n"
                                            << session.diagnosis();
    QSettings stored(session.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("WindowLeft")).toInt(), 123);
    EXPECT_EQ(stored.value(QStringLiteral("WindowTop")).toInt(), 77);
}

} // namespace
