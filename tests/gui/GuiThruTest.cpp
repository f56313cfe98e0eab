// The console between a sequencer and the synth: a JACK client of the
// test's own plays a thousand mixed messages into "Tarnovelle In" at a
// thousand a second while the keyboard moves fader 3; the recorder behind
// "Tarnovelle Out" gets the stream whole and in order with the fader's own
// messages merged in, and the strips end where the stream left them.
#include "ConsolePorts.h"
#include "GuiSession.h"
#include "JackMidiSender.h"
#include "WaitUntil.h"
#include "WireBytes.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Message = GuiSession::Message;

constexpr std::size_t StreamLength = 1000;
constexpr int MessagesPerSecond = 1000;
// Strip 3's channel: the keyboard's fader. The stream sends it no
// controllers, so every B2 07 at the output is the keyboard's.
constexpr int KeyboardChannel = 2;
// Where a press on fader 3's slot puts its cap mid-travel (panel coordinates).
const QPoint Fader3Slot(111, 470);

bool fromKeyboard(const Message& m)
{
    return m.size() == 3 && m[0] == 0xB0 + KeyboardChannel && m[1] == 7;
}

// A sequencer's stream, the same on every run: notes, controllers (level and
// pan among them), program changes, pitch bends, pressures and every
// fiftieth a SysEx of its own length.
Messages mixedStream()
{
    std::mt19937 random(20261213);
    const auto pick = [&](unsigned n) { return unsigned(random() % n); };
    const auto data = [&] { return static_cast<unsigned char>(pick(128)); };
    const auto anyChannel = [&] { return pick(16); };
    const auto controllerChannel = [&] {
        const unsigned c = pick(15);
        return c >= unsigned(KeyboardChannel) ? c + 1 : c;
    };
    const auto status = [](unsigned kind, unsigned channel) {
        return static_cast<unsigned char>(kind | channel);
    };
    constexpr std::array<unsigned char, 5> OtherControllers{1, 11, 64, 91, 93};
    Messages stream;
    for (std::size_t i = 0; i < StreamLength; ++i) {
        if (i % 50 == 25) {
            Message sysex{0xF0, 0x7D, static_cast<unsigned char>(i >> 7), static_cast<unsigned char>(i & 0x7F)};
            const unsigned body = 2 + pick(40);
            for (unsigned j = 0; j < body; ++j)
                sysex.push_back(data());
            sysex.push_back(0xF7);
            stream.push_back(sysex);
            continue;
        }
        switch (pick(19)) {
        case 0: case 1: case 2: case 3: case 4:
            stream.push_back({status(0x90, anyChannel()), data(), static_cast<unsigned char>(1 + pick(127))});
            break;
        case 5: case 6: case 7:
            stream.push_back({status(0x80, anyChannel()), data(), data()});
            break;
        case 8: case 9: case 10:
            stream.push_back({status(0xB0, controllerChannel()), 7, data()});
            break;
        case 11: case 12:
            stream.push_back({status(0xB0, controllerChannel()), 10, data()});
            break;
        case 13:
            stream.push_back({status(0xB0, controllerChannel()), OtherControllers[pick(5)], data()});
            break;
        case 14:
            stream.push_back({status(0xC0, anyChannel()), data()});
            break;
        case 15: case 16:
            stream.push_back({status(0xE0, anyChannel()), data(), data()});
            break;
        case 17:
            stream.push_back({status(0xD0, anyChannel()), data()});
            break;
        default:
            stream.push_back({status(0xA0, anyChannel()), data(), data()});
            break;
        }
    }
    return stream;
}

// The last value of `controller` on each channel that got one.
std::map<int, int> lastValues(const Messages& stream, int controller)
{
    std::map<int, int> last;
    for (const Message& m : stream)
        if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == controller)
            last[m[0] & 0x0F] = m[2];
    return last;
}

// Where two streams part, for a failure message that is not a thousand lines.
std::string firstDifference(const Messages& got, const Messages& wanted)
{
    std::size_t i = 0;
    while (i < got.size() && i < wanted.size() && got[i] == wanted[i])
        ++i;
    const auto around = [i](const Messages& m) {
        return hex(Messages(m.begin() + std::ptrdiff_t(std::min(i, m.size())),
                            m.begin() + std::ptrdiff_t(std::min(i + 3, m.size()))));
    };
    return "got " + std::to_string(got.size()) + " messages, wanted " + std::to_string(wanted.size()) +
           "; they part at " + std::to_string(i) + ":\ngot\n" + around(got) + "wanted\n" + around(wanted);
}

TEST(GuiThru, AThousandMixedMessagesPassWholeAndInOrderWhileTheKeyboardMovesAFader)
{
    GuiSession session;
    GuiSession::Options options;
    options.accessibility = true;
    ASSERT_TRUE(session.start(options)) << session.error().toStdString();
    // No input port was chosen: the console offers its own, and the
    // sequencer (started after it, so it was no port to choose) connects.
    ASSERT_TRUE(session.waitForPort(ConsoleInPort)) << session.diagnosis();
    JackMidiSender sequencer(QStringLiteral("tarn-seq"));
    ASSERT_TRUE(sequencer.isOpen()) << sequencer.errorText().toStdString();
    sequencer.pace(MessagesPerSecond);
    ASSERT_TRUE(session.server().connectPorts(sequencer.portName(), ConsoleInPort)) << session.diagnosis();
    ASSERT_TRUE(session.server().waitForConnection(sequencer.portName(), ConsoleInPort)) << session.diagnosis();
    const std::size_t before = session.settle().size();

    // The pointer puts fader 3 mid-travel and gives it the focus; the
    // keyboard then moves it a step down and up again and again, starting
    // before the stream and going on after it.
    ASSERT_TRUE(session.click(Fader3Slot)) << session.diagnosis();
    ASSERT_TRUE(session.key(QStringLiteral("Up"))) << session.diagnosis();
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    for (int i = 0; i < 30; ++i)
        keys << QStringLiteral("Down") << QStringLiteral("Up");
    QProcess typist;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), session.display());
    typist.setProcessEnvironment(env);
    typist.start(QStringLiteral("xdotool"), keys);
    ASSERT_TRUE(typist.waitForStarted()) << typist.errorString().toStdString();
    const auto keyboardMessages = [&] {
        const Messages all = session.messages();
        return std::count_if(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end(),
                             fromKeyboard);
    };
    ASSERT_TRUE(waitUntil([&] { return keyboardMessages() >= 4; })) << session.diagnosis();

    const Messages stream = mixedStream();
    for (const Message& m : stream)
        ASSERT_TRUE(sequencer.send(m)) << "the sequencer's queue is full";
    ASSERT_TRUE(typist.waitForFinished(30000));
    EXPECT_EQ(typist.exitCode(), 0) << typist.readAllStandardError().toStdString();
    session.waitForMessages(before + stream.size());
    const Messages all = session.settle();
    ASSERT_GE(all.size(), before);

    // Split at the output: the keyboard's fader, and everything else, which
    // is the stream itself, byte for byte and in order (no echo of what the
    // strips followed, nothing lost, no SysEx broken up).
    Messages passed;
    std::vector<int> keyboard;
    std::size_t firstPassed = all.size();
    std::size_t lastPassed = 0;
    int keyboardWithinStream = 0;
    for (std::size_t i = before; i < all.size(); ++i) {
        if (fromKeyboard(all[i])) {
            keyboard.push_back(all[i][2]);
            if (firstPassed < i)
                ++keyboardWithinStream;
            continue;
        }
        passed.push_back(all[i]);
        firstPassed = std::min(firstPassed, i);
        lastPassed = i;
    }
    ASSERT_TRUE(passed == stream) << firstDifference(passed, stream);
    // Keyboard moves counted while the stream went on, not after its end.
    for (std::size_t i = lastPassed + 1; i < all.size(); ++i)
        keyboardWithinStream -= fromKeyboard(all[i]) ? 1 : 0;
    EXPECT_GT(keyboardWithinStream, 0) << "the keyboard's moves did not come between the stream's messages";
    ASSERT_GE(keyboard.size(), 2u * 30u) << "the keyboard's moves did not all arrive";
    EXPECT_EQ(session.dropped(), 0);

    // Over AT-SPI: each fader and pan where the stream's last level and pan
    // put it (a fader's travel ends at its maximum, 126 by default), fader 3
    // where the keyboard left it.
    const std::map<int, int> levels = lastValues(stream, 7);
    const std::map<int, int> pans = lastValues(stream, 10);
    ASSERT_GE(levels.size(), 8u);
    ASSERT_GE(pans.size(), 8u);
    QStringList reads{QStringLiteral("get"), QStringLiteral("Fader 3")};
    for (const auto& [channel, value] : levels)
        reads << QStringLiteral("get") << QStringLiteral("Fader %1").arg(channel + 1);
    for (const auto& [channel, value] : pans)
        reads << QStringLiteral("get") << QStringLiteral("Pan %1").arg(channel + 1);
    bool ok = false;
    const QString read = session.accessible(reads, &ok);
    ASSERT_TRUE(ok) << read.toStdString() << session.diagnosis();
    const QStringList lines = read.split(u'\n', Qt::SkipEmptyParts);
    const auto expectLine = [&](const QString& line) {
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " not in\n" << read.toStdString();
    };
    expectLine(QStringLiteral("Fader 3=%1").arg(keyboard.back()));
    for (const auto& [channel, value] : levels)
        expectLine(QStringLiteral("Fader %1=%2").arg(channel + 1).arg(std::min(value, 126)));
    for (const auto& [channel, value] : pans)
        expectLine(QStringLiteral("Pan %1=%2").arg(channel + 1).arg(value));
}

} // namespace
