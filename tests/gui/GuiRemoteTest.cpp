// The browser remote with the real program under Xvfb, a real JACK client
// and one headless Chromium for the suite (tests/gui/browser_drive.py).
#include "GuiSession.h"
#include "MidiSink.h"
#include "Mixer.h"
#include "RemoteServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Token = QStringLiteral("gui-remote-test-token-0123");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The browser driver: one JSON command a line, one answer a line.
class Browser
{
public:
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-selenium is installed.
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARN_BROWSER_DRIVER)});
        return m_process.waitForStarted(10000);
    }
    ~Browser()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("{\"cmd\":\"quit\"}\n");
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Runs this thread's event loop while waiting: a server in this process
    // answers the page meanwhile.
    QJsonObject run(const QJsonObject& command)
    {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        QDeadlineTimer deadline(60000);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return {{"ok", false}, {"error", "the browser driver did not answer"}};
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_process.waitForReadyRead(5);
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

private:
    QProcess m_process;
};

// One browser for the whole program, whichever suite asks first.
std::unique_ptr<Browser> s_browser;
Browser* browser()
{
    if (!s_browser) {
        s_browser = std::make_unique<Browser>();
        if (!s_browser->start())
            s_browser.reset();
    }
    return s_browser.get();
}

// The browser goes once every suite is done, while Qt is still there.
class BrowserEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { s_browser.reset(); }
};
[[maybe_unused]] ::testing::Environment* const browserEnvironment =
    ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);

std::string why(const QJsonObject& answer)
{
    return answer.value("error").toString().toStdString();
}

class GuiRemote : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A port free a moment ago; the console listens on it at start.
        s_port = freePort();
        s_session = std::make_unique<GuiSession>();
        GuiSession::Options o;
        o.settings = {QStringLiteral("[remote]"), QStringLiteral("enabled=true"),
                      QStringLiteral("port=%1").arg(s_port), QStringLiteral("token=") + Token};
        if (!s_session->start(o)) {
            s_error = s_session->error();
            return;
        }
        if (!browser())
            s_error = QStringLiteral("python3 did not start");
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        for (const char* tab : {"a", "b"}) {
            const QJsonObject open = s_browser->run({{"cmd", "open"}, {"tab", tab}, {"url", url()}});
            ASSERT_TRUE(open.value("ok").toBool()) << why(open) << s_session->diagnosis();
        }
        s_session->settle(300);
        m_before = s_session->messages().size();
    }
    static QString url() { return QStringLiteral("http://127.0.0.1:%1/%2/").arg(s_port).arg(Token); }
    // What the recorder got since the test began.
    std::vector<GuiSession::Message> newMessages()
    {
        const std::vector<GuiSession::Message> all = s_session->settle();
        return {all.begin() + std::ptrdiff_t(m_before), all.end()};
    }

    static inline std::unique_ptr<GuiSession> s_session;
    static inline QString s_error;
    static inline quint16 s_port = 0;
    std::size_t m_before = 0;
};

TEST_F(GuiRemote, FaderThreeByKeyboardSendsItsControlChanges)
{
    const QJsonObject keys = s_browser->run(
        {{"cmd", "keys"}, {"tab", "a"}, {"label", "Fader 3"}, {"key", "ArrowUp"}, {"count", 5}});
    ASSERT_TRUE(keys.value("ok").toBool()) << why(keys);
    const std::vector<GuiSession::Message> msgs = newMessages();
    ASSERT_FALSE(msgs.empty()) << s_session->diagnosis();
    for (const GuiSession::Message& m : msgs)
        EXPECT_EQ(m, (GuiSession::Message{0xB2, 0x07, m[2]}));
    EXPECT_EQ(msgs.back()[2], 5);
    // The other page follows.
    const QJsonObject b = s_browser->run(
        {{"cmd", "attr"}, {"tab", "b"}, {"label", "Fader 3"}, {"name", "aria-valuenow"}, {"value", "5"}});
    EXPECT_TRUE(b.value("ok").toBool()) << why(b);
}

TEST_F(GuiRemote, FaderThreeDraggedWithThePointerSendsRisingValues)
{
    const QJsonObject drag = s_browser->run(
        {{"cmd", "drag"}, {"tab", "a"}, {"label", "Fader 3"}, {"fromY", 60}, {"dy", -80}});
    ASSERT_TRUE(drag.value("ok").toBool()) << why(drag);
    const std::vector<GuiSession::Message> msgs = newMessages();
    ASSERT_GE(msgs.size(), 2u) << s_session->diagnosis();
    for (const GuiSession::Message& m : msgs) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[0], 0xB2);
        EXPECT_EQ(m[1], 0x07);
        EXPECT_LE(m[2], 126);
    }
    // As in the window: values rise with the pull, and the release repeats
    // the final one.
    EXPECT_GT(msgs.back()[2], msgs.front()[2]);
    EXPECT_EQ(msgs[msgs.size() - 2], msgs.back());
}

TEST_F(GuiRemote, MuteInTheWindowLightsEveryPage)
{
    // Strip 3's mute key sits at panel x 95..121, y 290..304.
    ASSERT_TRUE(s_session->click(QPoint(105, 296))) << s_session->error().toStdString();
    for (const char* tab : {"a", "b"}) {
        const QJsonObject pressed = s_browser->run(
            {{"cmd", "attr"}, {"tab", tab}, {"label", "Mute 3"}, {"name", "aria-pressed"}, {"value", "true"}});
        EXPECT_TRUE(pressed.value("ok").toBool()) << tab << ": " << why(pressed);
    }
    // The README's picture of the page on a phone, with a lit mute.
    if (const QByteArray shot = qgetenv("TARN_REMOTE_SCREENSHOT"); !shot.isEmpty())
        s_browser->run({{"cmd", "screenshot"}, {"tab", "a"}, {"path", QString::fromLocal8Bit(shot)}});
    // And the page's mute unmutes in the window, with the fader's level.
    const QJsonObject click = s_browser->run({{"cmd", "click"}, {"tab", "b"}, {"label", "Mute 3"}});
    ASSERT_TRUE(click.value("ok").toBool()) << why(click);
    const QJsonObject a = s_browser->run(
        {{"cmd", "attr"}, {"tab", "a"}, {"label", "Mute 3"}, {"name", "aria-pressed"}, {"value", "false"}});
    EXPECT_TRUE(a.value("ok").toBool()) << why(a);
    const QJsonObject level =
        s_browser->run({{"cmd", "attr"}, {"tab", "a"}, {"label", "Fader 3"}, {"name", "aria-valuenow"}});
    const std::vector<GuiSession::Message> msgs = newMessages();
    ASSERT_GE(msgs.size(), 2u) << s_session->diagnosis();
    EXPECT_EQ(msgs.front(), (GuiSession::Message{0xB2, 0x07, 0x00}));
    EXPECT_EQ(msgs.back(), (GuiSession::Message{0xB2, 0x07, static_cast<unsigned char>(level.value("value").toString().toUInt())}));
}

// The page against a server in this process (no X, no JACK): it shows that
// it lost the console, comes back by itself, and follows "Read-only".
class GuiRemotePage : public ::testing::Test
{
protected:
    class Sink : public MidiSink
    {
    public:
        QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
        {
            sent.push_back({status, data1, data2});
            return {};
        }
        std::vector<GuiSession::Message> sent;
    };
    void SetUp() override
    {
        ASSERT_TRUE(browser()) << "python3 did not start";
        m_mixer.ResetValuesToDefault(MixerAspect::All);
        m_options.port = freePort();
        m_options.token = Token.toLatin1();
        ASSERT_TRUE(m_server.start(m_options)) << m_server.errorString().toStdString();
    }
    QJsonObject run(QJsonObject command)
    {
        command.insert("tab", "page");
        return s_browser->run(command);
    }
    Sink m_sink;
    Mixer m_mixer{m_sink};
    RemoteServer m_server{m_mixer};
    RemoteServer::Options m_options;
};

TEST_F(GuiRemotePage, ShowsItIsDisconnectedAndReconnectsByItself)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/%2/").arg(m_options.port).arg(Token);
    const QJsonObject open = run({{"cmd", "open"}, {"url", url}});
    ASSERT_TRUE(open.value("ok").toBool()) << why(open);

    m_server.stop();
    const QJsonObject offline = run({{"cmd", "wait"}, {"selector", "body.offline"}});
    EXPECT_TRUE(offline.value("ok").toBool()) << why(offline);
    // Meanwhile the console moves on; the page shows it once back.
    m_mixer.moveFader(2, 77);
    ASSERT_TRUE(m_server.start(m_options)) << m_server.errorString().toStdString();
    const QJsonObject back = run({{"cmd", "attr"}, {"label", "Fader 3"}, {"name", "aria-valuenow"}, {"value", "77"},
                                  {"timeoutMs", 10000}});
    EXPECT_TRUE(back.value("ok").toBool()) << why(back);
    EXPECT_TRUE(run({{"cmd", "wait"}, {"selector", "body:not(.offline)"}}).value("ok").toBool());

    // And its gestures reach the Mixer again.
    m_sink.sent.clear();
    const QJsonObject keys = run({{"cmd", "keys"}, {"label", "Fader 3"}, {"key", "ArrowUp"}, {"count", 1}});
    ASSERT_TRUE(keys.value("ok").toBool()) << why(keys);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_mixer.fader(2).position == 78; }, 5000));
    EXPECT_EQ(m_sink.sent, (std::vector<GuiSession::Message>{{0xB2, 0x07, 78}}));

    // Read-only: the keys are disabled and nothing leaves.
    m_server.setReadOnly(true);
    const QJsonObject disabled = run({{"cmd", "wait"}, {"selector", R"(button[aria-label="Mute 3"]:disabled)"}});
    EXPECT_TRUE(disabled.value("ok").toBool()) << why(disabled);
    run({{"cmd", "keys"}, {"label", "Fader 3"}, {"key", "ArrowUp"}, {"count", 3}});
    // The answer to a later command comes after anything those keys sent.
    run({{"cmd", "attr"}, {"label", "Fader 3"}, {"name", "aria-valuenow"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(m_mixer.fader(2).position, 78);
}

} // namespace
