// The end of a session: SIGTERM (a desktop logging out, a terminal's Ctrl+C,
// a test tearing down) closes the console as Exit does. It exits cleanly
// with a help window open, and what the user changed is in the settings.
#include "GuiSession.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(GuiLifecycle, SigtermClosesAsExitDoesAndKeepsWhatTheUserChanged)
{
    GuiSession session;
    ASSERT_TRUE(session.start()) << session.diagnosis();

    // Stay On Top, then a help window: once that window shows, the key
    // before it has been handled too.
    ASSERT_TRUE(session.key(QStringLiteral("ctrl+t"))) << session.diagnosis();
    ASSERT_TRUE(session.key(QStringLiteral("F11"))) << session.diagnosis();
    ASSERT_FALSE(session.waitForWindowNamed(QStringLiteral("MIDI Controller")).isEmpty()) << session.diagnosis();

    EXPECT_TRUE(session.terminateProgram()) << "the console did not close by itself with exit code 0\n"
                                            << session.diagnosis();
    QSettings stored(session.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("StayOnTop")).toInt(), 1);
}

} // namespace
