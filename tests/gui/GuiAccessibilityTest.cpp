#include "GuiSession.h"
#include "ProcessGuard.h"

#include <QProcessEnvironment>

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

// A fader step changes three things a screen reader follows: the fader's
// value, its LCD and the status line. Each is announced once per step.
TEST(GuiAccessibility, EachChangeOfAFaderDragIsAnnouncedOnce)
{
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.error().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), session.display());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.bus());
    ProcessGuard listener(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARN_ATSPI_DRIVER), "heard"}, env);
    ASSERT_TRUE(listener.start()) << listener.errorText().toStdString();
    ASSERT_TRUE(listener.waitForOutput([](const QString& out) { return out.contains("listening"); }))
        << listener.output().toStdString();
    // The console hears of the listener over the bus: move fader 1 until
    // its change is heard.
    bool ok = false;
    for (int value = 10; value < 20 && !listener.output().contains("accessible-value Fader 1"); ++value) {
        session.accessible({"set", "Fader 1", QString::number(value)}, &ok);
        ASSERT_TRUE(ok) << session.error().toStdString();
        listener.waitForOutput([](const QString& out) { return out.contains("accessible-value Fader 1"); },
                               1000);
    }
    ASSERT_TRUE(listener.output().contains("accessible-value Fader 1")) << listener.output().toStdString();
    // What is heard once nothing more comes for a second.
    const auto quiet = [&listener] {
        QString heard = listener.output();
        for (QString last; last != heard;) {
            last = heard;
            listener.waitForOutput([&last](const QString& out) { return out.size() != last.size(); }, 1000);
            heard = listener.output();
        }
        return heard;
    };
    const int before = int(quiet().size());

    ASSERT_TRUE(session.drag(QPoint(111, 472), QPoint(111, 420)));
    const QString heard = quiet().mid(before);
    const int values = int(heard.count(QStringLiteral("accessible-value Fader 3")));
    EXPECT_GT(values, 0) << heard.toStdString();
    EXPECT_EQ(heard.count(QStringLiteral("accessible-description Value 3")), values) << heard.toStdString();
    EXPECT_EQ(heard.count(QStringLiteral("accessible-name Status")), values) << heard.toStdString();
}
