// A hardware controller played by a JACK client of the test's own drives the
// real program; a second client stands for the controller's motorised
// faders and receives the feedback.
#include "GuiSession.h"
#include "JackMidiSender.h"
#include "MixerFileCodec.h"
#include "WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Message = GuiSession::Message;

// The console's controller input, a port of its JACK client.
const QString ControllerInPort = QStringLiteral("Tarnovelle:Tarnovelle Controller In");

// Faders 1..16 except 3 bound beforehand, fader n to CC 20+n on channel 2.
QStringList storedSettings()
{
    QStringList lines{QStringLiteral("selectedMidiOutputName=tarn-rec:input"),
                      QStringLiteral("controllerInputName=tarn-ctl:out"),
                      QStringLiteral("controllerFeedbackName=tarn-fb:input"),
                      QStringLiteral("[ControllerBindings]")};
    int i = 0;
    for (int strip = 1; strip <= 16; ++strip) {
        if (strip == 3)
            continue;
        ++i;
        lines << QStringLiteral("%1\\control=Fader %2").arg(i).arg(strip)
              << QStringLiteral("%1\\kind=cc").arg(i) << QStringLiteral("%1\\channel=2").arg(i)
              << QStringLiteral("%1\\number=%2").arg(i).arg(20 + strip);
    }
    lines << QStringLiteral("size=%1").arg(i);
    return lines;
}

TEST(GuiController, LearnedCcDrivesFaderThreeAndFeedbackFollowsAFileLoad)
{
    GuiSession session;
    std::unique_ptr<JackMidiSender> controller;
    std::unique_ptr<JackMidiRecorder> motors;
    GuiSession::Options options;
    options.accessibility = true;
    options.settings = storedSettings();
    options.beforeProgram = [&] {
        controller = std::make_unique<JackMidiSender>(QStringLiteral("tarn-ctl"));
        motors = std::make_unique<JackMidiRecorder>(QStringLiteral("tarn-fb"));
        return controller->isOpen() && motors->isOpen() &&
               session.server().waitForPort(controller->portName()) &&
               session.server().waitForPort(motors->portName());
    };
    ASSERT_TRUE(session.start(options)) << session.diagnosis();
    // The feedback port opened: every bound fader's position came.
    ASSERT_GE(motors->waitForMessages(15).size(), 15u) << session.diagnosis();
    ASSERT_TRUE(session.server().waitForConnection(
        controller->portName(), ControllerInPort))
        << session.diagnosis();

    // Learn: fader 3's popup, its last item ("Forget MIDI" is disabled while
    // nothing is bound), then the controller's CC 7.
    ASSERT_TRUE(session.click(QPoint(111, 400), 3)) << session.diagnosis();
    ASSERT_FALSE(session.waitForStatus(QStringLiteral("Fader Settings")).isEmpty()) << session.diagnosis();
    // The popup takes the keys once it is mapped.
    const QString pid = QString::number(session.programPid());
    ASSERT_TRUE(waitUntil(
        [&] {
            return session.tool(QStringLiteral("xdotool"),
                                {"search", "--onlyvisible", "--pid", pid, "--name", QString()})
                       .split(u'\n', Qt::SkipEmptyParts)
                       .size() >= 2;
        },
        5000))
        << session.diagnosis();
    bool keyed = false;
    session.tool(QStringLiteral("xdotool"), {"key", "Up", "Return"}, &keyed);
    ASSERT_TRUE(keyed) << session.diagnosis();
    ASSERT_FALSE(session.waitForStatus(QStringLiteral(
        "Learn MIDI for Fader 3: move a control on the controller (Escape cancels)")).isEmpty())
        << session.diagnosis();
    ASSERT_TRUE(controller->send(0xB0, 7, 0));
    ASSERT_FALSE(session.waitForStatus(QString::fromUtf8("Fader 3 \u2190 CC 7, channel 1")).isEmpty())
        << session.diagnosis();
    session.settle(300);
    const std::size_t feedbackBefore = motors->messages().size();
    const std::size_t synthBefore = session.messages().size();

    // A sweep of 500 values in 0.5 s (up to 127, down to 90): pick-up takes
    // the fader on the way and it ends at the last value.
    for (int i = 0; i < 500; ++i) {
        const int v = i < 250 ? i * 127 / 249 : 127 - (i - 250) * 37 / 249;
        ASSERT_TRUE(controller->send(0xB0, 7, std::uint8_t(v)));
        QThread::usleep(1000);
    }
    std::vector<Message> synth = session.settle();
    ASSERT_GT(synth.size(), synthBefore);
    for (std::size_t i = synthBefore; i < synth.size(); ++i)
        ASSERT_EQ(synth[i].at(0), 0xB2) << "only fader 3's bytes reach the synth";
    EXPECT_EQ(synth.back(), (Message{0xB2, 0x07, 90}));
    EXPECT_EQ(session.accessible({"get", "Fader 3"}).trimmed(), QStringLiteral("Fader 3=90"));
    // The controller's own change is not echoed.
    std::vector<Message> feedback = motors->settle(300);
    EXPECT_EQ(feedback.size(), feedbackBefore);

    // Restart with a mixer file: the binding holds, and the file's positions
    // reach the feedback client. The load changes each fader once, so the
    // feedback rule allows each control the position its port opened on and
    // then the file's, nothing in between (the pace itself, one value per
    // 10 ms, is checked on a test clock in the surface's tests; arrival
    // times here bunch up whenever JACK runs late). A value sent again
    // unchanged (the whole state again after a refused send) is no move.
    MixerSetup setup = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s)
        setup.Strips[std::size_t(s)].FaderValue = 100 + s;
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("desk.qzf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MixerFileCodec::write(setup));
    file.close();
    const std::size_t feedbackOld = motors->messages().size();
    ASSERT_TRUE(session.restartProgram({path})) << session.diagnosis();
    motors->waitForMessages(feedbackOld + 16);
    feedback = motors->settle(500);
    std::map<std::pair<int, int>, std::vector<int>> moves;
    for (std::size_t i = feedbackOld; i < feedback.size(); ++i) {
        const Message& m = feedback[i];
        ASSERT_EQ(m.size(), 3u);
        std::vector<int>& values = moves[std::pair(int(m[0]), int(m[1]))];
        if (values.empty() || values.back() != m[2])
            values.push_back(m[2]);
    }
    const auto expectMoves = [&](std::pair<int, int> control, int fileValue, const char* what) {
        const std::vector<int>& values = moves[control];
        ASSERT_FALSE(values.empty()) << what << " had no feedback";
        EXPECT_LE(values.size(), 2u) << what << " moved " << values.size() << " times";
        EXPECT_EQ(values.back(), fileValue) << what << " ends where the file put it";
    };
    expectMoves(std::pair(0xB0, 7), 102, "fader 3");
    for (int strip = 1; strip <= 16; ++strip) {
        if (strip != 3)
            expectMoves(std::pair(0xB1, 20 + strip), 99 + strip,
                        ("fader " + std::to_string(strip)).c_str());
    }

    ASSERT_TRUE(session.server().waitForConnection(
        controller->portName(), ControllerInPort))
        << session.diagnosis();
    const std::size_t synthOld = session.messages().size();
    ASSERT_TRUE(controller->send(0xB0, 7, 101));
    ASSERT_TRUE(controller->send(0xB0, 7, 110));
    synth = session.settle();
    ASSERT_GT(synth.size(), synthOld) << session.diagnosis();
    EXPECT_EQ(synth.back(), (Message{0xB2, 0x07, 110}));
    EXPECT_EQ(motors->dropped(), 0);
}

} // namespace
