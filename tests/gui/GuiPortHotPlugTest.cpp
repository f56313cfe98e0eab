// The chosen output port goes away under the running program and comes
// back, twice: its JACK client exits and a client of the same name starts,
// and the JACK server itself stops and starts. The status line says so each
// time (read as a screen reader reads it), and the next fader move arrives
// with no restart of the console.
#include "GuiSession.h"
#include "WireBytes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct HotPlugCase
{
    const char* name;
    void (GuiSession::*stop)();
    bool (GuiSession::*start)();
    const char* lost;
    // What a move while the port is away adds to its status line.
    const char* notSent;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HotPlugCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuiPortHotPlug : public ::testing::TestWithParam<HotPlugCase>
{
};

TEST_P(GuiPortHotPlug, TheNextFaderMoveArrivesOnceThePortIsBack)
{
    const HotPlugCase& c = GetParam();
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.diagnosis();
    const QStringList window = session.windows();

    ASSERT_TRUE(session.drag(QPoint(111, 520), QPoint(111, 470))) << session.diagnosis();
    ASSERT_GE(session.settle().size(), 2u) << session.diagnosis();

    (session.*c.stop)();
    EXPECT_EQ(session.waitForStatus(QString::fromLatin1(c.lost)), QString::fromLatin1(c.lost))
        << session.diagnosis();
    // A move while it is away is not reported as sent.
    ASSERT_TRUE(session.drag(QPoint(111, 470), QPoint(111, 450))) << session.diagnosis();
    bool ok = false;
    const QString line = session.accessible({"said", "Status"}, &ok);
    EXPECT_TRUE(line.contains(QString::fromLatin1(c.notSent)))
        << line.toStdString() << session.diagnosis();

    ASSERT_TRUE((session.*c.start)()) << session.diagnosis();
    const QString back = QStringLiteral("MIDI output tarn-rec:input is back");
    EXPECT_EQ(session.waitForStatus(back), back) << session.diagnosis();

    ASSERT_TRUE(session.drag(QPoint(111, 450), QPoint(111, 420))) << session.diagnosis();
    session.waitForMessages(2);
    const Messages arrived = session.settle();
    ASSERT_GE(arrived.size(), 2u) << session.diagnosis();
    EXPECT_TRUE(allOnStrip3Fader(arrived)) << hex(arrived);
    EXPECT_EQ(session.dropped(), 0);
    EXPECT_EQ(session.windows(), window) << "the same console, not restarted";
}

INSTANTIATE_TEST_SUITE_P(
    Ports, GuiPortHotPlug,
    ::testing::Values(HotPlugCase{"ClientExitsAndReturns", &GuiSession::stopRecorder,
                                  &GuiSession::startRecorder, "MIDI output tarn-rec:input has gone",
                                  "[MIDI not sent: MIDI output tarn-rec:input has gone]"},
                      HotPlugCase{"ServerStopsAndStarts", &GuiSession::stopServer,
                                  &GuiSession::startServer,
                                  "MIDI output tarn-rec:input has gone: JACK server has shut down",
                                  "[MIDI not sent: JACK server has shut down]"}),
    [](const ::testing::TestParamInfo<HotPlugCase>& info) { return info.param.name; });

} // namespace
