#include "EmidioutputError.h"
#include "ConsolePorts.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "MidiDumpParser.h"
#include "TMidiOutput.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <QDir>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

namespace {

const QString DumpPort = QStringLiteral("tarn-dump:input");
const QString FeedbackPort = QStringLiteral("Tarnovelle:Tarnovelle Controller Feedback");

// A JACK server with jack_midi_dump as "tarn-dump", which the test can stop
// and start again, and the console's output.
class JackHotPlugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        startDump();
        // With the controller's ports beside it, as the console has them.
        MidiBackends backends = createMidiBackends(QStringLiteral("jack"));
        out = std::make_unique<TMidiOutput>(std::move(backends.output));
        feedback = std::make_unique<TMidiOutput>(std::move(backends.feedbackOutput));
        controllerInput = std::move(backends.controllerInput);
        lost = std::make_unique<QSignalSpy>(out.get(), &TMidiOutput::portLost);
        restored = std::make_unique<QSignalSpy>(out.get(), &TMidiOutput::portRestored);
    }

    void startDump()
    {
        dump = std::make_unique<ProcessGuard>(QStringLiteral("jack_midi_dump"),
                                              QStringList{QStringLiteral("tarn-dump")},
                                              server.environment());
        ASSERT_TRUE(dump->start()) << dump->errorText().toStdString();
        ASSERT_TRUE(server.waitForPort(DumpPort)) << server.errorText().toStdString();
    }

    void openTowardDump()
    {
        ASSERT_TRUE(waitUntilListed(*out, DumpPort)) << "never listed";
        out->setProductName(DumpPort);
        ASSERT_TRUE(openAndWait(*out)) << out->errorText().toStdString();
        ASSERT_TRUE(server.waitForConnection(ConsoleOutPort, DumpPort))
            << server.errorText().toStdString();
    }

    // Sends a control change and waits until the running dump has printed it.
    void expectArrives(unsigned char value)
    {
        out->SendShortMessage(0xB0, 7, value);
        EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
        const MidiBytes message{0xB0, 7, value};
        EXPECT_TRUE(dump->waitForOutput([&](const QString& text) {
            const std::vector<MidiBytes> got = parseMidiDump(text);
            return std::find(got.begin(), got.end(), message) != got.end();
        })) << dump->output().toStdString();
    }

    // Every send is refused with `text`; none is reported as sent.
    void expectRefused(const std::string& text)
    {
        for (int n = 0; n < 3; ++n) {
            try {
                out->SendShortMessage(0xB0, 7, 99);
                ADD_FAILURE() << "a send to a port that has gone was reported as sent";
            } catch (const EmidioutputError& e) {
                EXPECT_EQ(std::string(e.what()), text);
            }
        }
    }

    std::unique_ptr<ProcessGuard> dump;
    std::unique_ptr<MidiInputBackend> controllerInput;
    std::unique_ptr<TMidiOutput> feedback;
    std::unique_ptr<TMidiOutput> out;
    std::unique_ptr<QSignalSpy> lost;
    std::unique_ptr<QSignalSpy> restored;
    // Declared last so that it stops first (see JackServer).
    JackServer server;
};

TEST_F(JackHotPlugTest, ThePortOfAClientThatExitsAndReturnsIsFoundAgain)
{
    openTowardDump();
    expectArrives(1);

    dump->stop();
    ASSERT_TRUE(lost->wait(20000)) << "the console did not notice the port go";
    EXPECT_EQ(lost->takeFirst().at(0).toString(),
              QStringLiteral("MIDI output tarn-dump:input has gone"));
    expectRefused("MIDI output tarn-dump:input has gone");
    EXPECT_TRUE(out->isOpen());

    startDump();
    ASSERT_TRUE(restored->wait(20000)) << "the console did not find the port again";
    EXPECT_EQ(restored->takeFirst().at(0).toString(),
              QStringLiteral("MIDI output tarn-dump:input is back"));
    expectArrives(2);
    EXPECT_EQ(lost->count(), 0) << "told once";
    EXPECT_TRUE(out->CloseDevice());
}

struct RestartCase
{
    const char* name;
    // The console's own port, connected from outside, or the dump's port
    // chosen by name.
    bool virtualPort;
    // The controller's feedback port open too (on the same JACK client).
    bool withFeedback;
    const char* lostText;
    const char* restoredText;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class JackServerRestartTest : public JackHotPlugTest,
                              public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(JackServerRestartTest, TheOutputSurvivesAServerRestart)
{
    const RestartCase& c = GetParam();
    std::unique_ptr<QSignalSpy> feedbackRestored;
    if (c.withFeedback) {
        feedback->setDeviceID(MidiBackend::VirtualPort);
        ASSERT_TRUE(feedback->OpenDevice()) << feedback->errorText().toStdString();
        ASSERT_TRUE(server.waitForPort(FeedbackPort)) << server.errorText().toStdString();
        feedbackRestored = std::make_unique<QSignalSpy>(feedback.get(), &TMidiOutput::portRestored);
    }
    if (c.virtualPort) {
        out->setDeviceID(MidiBackend::VirtualPort);
        ASSERT_TRUE(openAndWait(*out)) << out->errorText().toStdString();
        ASSERT_TRUE(server.waitForPort(ConsoleOutPort)) << server.errorText().toStdString();
        ASSERT_TRUE(server.connectPorts(ConsoleOutPort, DumpPort)) << server.errorText().toStdString();
    } else {
        openTowardDump();
    }
    expectArrives(1);

    server.stop();
    ASSERT_TRUE(lost->wait(20000)) << "the console did not notice the server go";
    EXPECT_EQ(lost->takeFirst().at(0).toString(), QString::fromLatin1(c.lostText));
    expectRefused("JACK server has shut down");
    dump->stop();

    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    startDump();
    ASSERT_TRUE(restored->wait(20000)) << "the console did not find the server again";
    EXPECT_EQ(restored->takeFirst().at(0).toString(), QString::fromLatin1(c.restoredText));
    if (c.virtualPort) {
        // Connections belong to whoever made them; the port is there again.
        ASSERT_TRUE(server.waitForPort(ConsoleOutPort)) << server.errorText().toStdString();
        ASSERT_TRUE(server.connectPorts(ConsoleOutPort, DumpPort)) << server.errorText().toStdString();
    }
    expectArrives(2);
    EXPECT_EQ(lost->count(), 0) << "told once";
    if (c.withFeedback) {
        ASSERT_TRUE(feedbackRestored->count() > 0 || feedbackRestored->wait(20000))
            << "the feedback port did not come back";
        EXPECT_TRUE(server.waitForPort(FeedbackPort)) << server.errorText().toStdString();
        EXPECT_TRUE(feedback->CloseDevice());
    }
    EXPECT_TRUE(out->CloseDevice());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, JackServerRestartTest,
    ::testing::Values(RestartCase{"ChosenPort", false, false,
                                  "MIDI output tarn-dump:input has gone: JACK server has shut down",
                                  "MIDI output tarn-dump:input is back"},
                      RestartCase{"OwnVirtualPort", true, false,
                                  "MIDI output Tarnovelle Out has gone: JACK server has shut down",
                                  "MIDI output Tarnovelle Out is back"},
                      RestartCase{"ChosenPortBesideControllerFeedback", false, true,
                                  "MIDI output tarn-dump:input has gone: JACK server has shut down",
                                  "MIDI output tarn-dump:input is back"}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// Cuts libjack's notification channel of this process's JACK client called
// `client`, as a server that drops that client does: the server stays up,
// the client is told it has been shut down. The channel is the socket bound
// to a path naming the client; the number of those cut.
int cutNotificationChannel(const QString& client)
{
    int cut = 0;
    const QString marker = QStringLiteral("jack_") + client + QLatin1Char('_');
    for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System)) {
        bool number = false;
        const int fd = entry.toInt(&number);
        if (!number)
            continue;
        sockaddr_un address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.sun_family != AF_UNIX)
            continue;
        if (QString::fromLocal8Bit(address.sun_path).contains(marker) &&
            ::shutdown(fd, SHUT_RDWR) == 0)
            ++cut;
    }
    return cut;
}

TEST_F(JackHotPlugTest, AClientDroppedWhileTheServerStaysUpComesBack)
{
    openTowardDump();
    expectArrives(1);

    ASSERT_GT(cutNotificationChannel(QStringLiteral("Tarnovelle")), 0)
        << "no notification channel of the console's client found";
    ASSERT_TRUE(lost->wait(20000)) << "the console did not notice its client go";
    EXPECT_EQ(lost->takeFirst().at(0).toString(),
              QStringLiteral("MIDI output tarn-dump:input has gone: JACK has closed the "
                             "console's client"));
    if (restored->isEmpty()) {
        ASSERT_TRUE(restored->wait(20000)) << "the console did not come back";
    }
    EXPECT_EQ(restored->takeFirst().at(0).toString(),
              QStringLiteral("MIDI output tarn-dump:input is back"));
    expectArrives(2);
    EXPECT_EQ(lost->count(), 0) << "told once";
    EXPECT_TRUE(out->CloseDevice());
}

// Lets a stopped process run again however the test ends.
class Resume
{
public:
    explicit Resume(qint64 pid) : m_pid(pid) {}
    ~Resume() { ::kill(static_cast<pid_t>(m_pid), SIGCONT); }
    Resume(const Resume&) = delete;
    Resume& operator=(const Resume&) = delete;

private:
    qint64 m_pid;
};

TEST_F(JackHotPlugTest, AStalledServerRefusesSendsInsteadOfHangingTheConsole)
{
    openTowardDump();
    // The server stops running cycles: nothing leaves RtMidi's queue.
    ASSERT_EQ(::kill(static_cast<pid_t>(server.pid()), SIGSTOP), 0);
    Resume resume(server.pid());

    // Fills the queue until a send is refused. A cycle the server had begun
    // when it stopped still runs the console's callback once and may empty
    // the queue meanwhile: then the queue is filled again. After that no
    // cycle comes, and every send is refused.
    const auto fill = [&](int& sent) -> std::optional<std::string> {
        for (int n = 0; n < 100000; ++n) {
            try {
                out->SendShortMessage(0xB0, 7, static_cast<std::uint8_t>(n & 0x7F));
                ++sent;
            } catch (const EmidioutputError& e) {
                return std::string(e.what());
            }
        }
        return std::nullopt;
    };
    const auto stillRefused = [&] {
        try {
            out->SendShortMessage(0xB0, 7, 99);
            return false;
        } catch (const EmidioutputError&) {
            return true;
        }
    };
    int fills = 0;
    int sent = 0;
    std::optional<std::string> refusal;
    do {
        sent = 0;
        refusal = fill(sent);
        ASSERT_TRUE(refusal.has_value()) << "sends kept being taken by a stalled server";
    } while (++fills < 3 && !stillRefused());
    EXPECT_EQ(*refusal, "JACK is not taking MIDI: the output queue is full");
    // The queue holds 16383 bytes: 2340 messages of three bytes and their
    // lengths, and no more while the server is stopped.
    if (fills == 1) {
        EXPECT_GE(sent, 2340);
    }
    expectRefused("JACK is not taking MIDI: the output queue is full");

    ASSERT_EQ(::kill(static_cast<pid_t>(server.pid()), SIGCONT), 0);
    // Once cycles run again, the queue empties and sends go.
    QDeadlineTimer deadline(20000);
    bool sentAgain = false;
    while (!sentAgain && !deadline.hasExpired()) {
        try {
            out->SendShortMessage(0xB0, 7, 1);
            sentAgain = true;
        } catch (const EmidioutputError&) {
            QThread::msleep(10);
        }
    }
    EXPECT_TRUE(sentAgain);
    EXPECT_TRUE(out->CloseDevice());
}

// Lets a stopped process run again after `limit` unless disarmed first:
// whatever waits for it is let go, and fired() says so.
class Watchdog
{
public:
    Watchdog(qint64 pid, std::chrono::seconds limit)
        : m_thread([this, pid, limit] {
              std::unique_lock lock(m_mutex);
              // On the system clock: ThreadSanitizer follows that wait.
              if (!m_woken.wait_until(lock, std::chrono::system_clock::now() + limit,
                                      [this] { return m_disarmed; })) {
                  m_fired = true;
                  ::kill(static_cast<pid_t>(pid), SIGCONT);
              }
          })
    {
    }
    ~Watchdog() { disarm(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void disarm()
    {
        {
            std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_woken.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool fired()
    {
        std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_disarmed = false;
    bool m_fired = false;
    std::thread m_thread;
};

// Closing, listing, choosing, opening and connecting again all return on
// the GUI thread while the server is stopped: none waits for it. The server
// runs again only once they all came back, or when the watchdog gives up on
// them (the test then fails); then the last open is served.
TEST_F(JackHotPlugTest, NothingTheWindowAsksWaitsForAStoppedServer)
{
    openTowardDump();
    expectArrives(1);
    const qint64 pid = server.pid();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    Resume resume(pid);
    {
        Watchdog watchdog(pid, std::chrono::seconds(60));
        EXPECT_TRUE(out->CloseDevice());
        const std::vector<std::string> listed = out->backend().portNames();
        EXPECT_NE(std::find(listed.begin(), listed.end(), DumpPort.toStdString()), listed.end())
            << "the last list is kept";
        out->setProductName(DumpPort);
        EXPECT_TRUE(out->OpenDevice());
        EXPECT_TRUE(out->isOpening());
        // Held for the port, and dropped with the close.
        EXPECT_NO_THROW(out->SendShortMessage(0xB0, 7, 99));
        EXPECT_TRUE(out->CloseDevice());
        out->setDeviceID(MidiBackend::VirtualPort);
        EXPECT_TRUE(out->OpenDevice());
        EXPECT_TRUE(out->CloseDevice());
        // And back to the dump: the reconnection.
        out->setProductName(DumpPort);
        EXPECT_TRUE(out->OpenDevice());
        watchdog.disarm();
        EXPECT_FALSE(watchdog.fired()) << "a call waited for the stopped server";
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);
    ASSERT_TRUE(waitUntilOpened(*out)) << out->errorText().toStdString();
    ASSERT_TRUE(server.waitForConnection(ConsoleOutPort, DumpPort)) << server.errorText().toStdString();
    expectArrives(2);
    EXPECT_TRUE(out->CloseDevice());
}

} // namespace
