// The remote over real sockets in process: pages as QWebSocket clients of a
// started console on the in-memory MIDI port.
#include "ConsoleFixture.h"
#include "PanMuteSoloSection.h"
#include "RemoteControl.h"
#include "RemoteClient.h"
#include "RemoteServer.h"
#include "TBitCheckBox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <memory>

namespace {

// The token the tests start the server with; a URL carrying anything else must be refused.
const QByteArray Token = "Tok3n-for-the-remote-tests";

// One page: connects, keeps every message it is sent.
class Page
{
public:
    // The origin is given to QWebSocket for its opening handshake, and every text message is
    // stored as a JSON object in arrival order.
    explicit Page(const QString& url, const QString& origin)
        : m_socket(origin)
    {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived,
                         [this](const QString& t) { received.append(QJsonDocument::fromJson(t.toUtf8()).object()); });
        m_socket.open(QUrl(url));
    }
    // Connected here means the first message has arrived, so a page counts only once the server
    // has accepted it and sent something.
    bool waitConnected() { return QTest::qWaitFor([this] { return !received.isEmpty(); }, 5000); }
    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    void send(const QByteArray& text) { m_socket.sendTextMessage(QString::fromUtf8(text)); }
    // The last strip record seen for strip s, or an empty object.
    QJsonObject lastStrip(int s) const
    {
        // Scans from the newest message back, so a later record for the strip wins over an earlier
        // one.
        for (auto m = received.crbegin(); m != received.crend(); ++m)
            for (const QJsonValue v : m->value("strips").toArray())
                if (v.toObject().value("strip").toInt() == s)
                    return v.toObject();
        return {};
    }
    bool saw(const char* type) const
    {
        return std::any_of(received.begin(), received.end(),
                           [&](const QJsonObject& o) { return o.value("type").toString() == QLatin1String(type); });
    }
    QList<QJsonObject> received;
    QWebSocket m_socket;
};

class RemoteServerTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // Every test in this suite needs a started console, so start() runs here rather than in
        // each test.
        start();
    }
    RemoteServer& server() { return m_form->remote()->server(); }
    void listen(bool readOnly = false)
    {
        RemoteServer::Options o;
        o.token = Token;
        o.readOnly = readOnly;
        // Each listen uses the fixed Token, so socketUrl and request can build valid paths; a
        // failure prints the server's own reason.
        ASSERT_TRUE(server().start(o)) << server().errorString().toStdString();
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_form->remote()->server().port()); }
    QString socketUrl(const QByteArray& token = Token) const
    {
        return QStringLiteral("ws://127.0.0.1:%1/%2/ws").arg(m_form->remote()->server().port()).arg(QString::fromLatin1(token));
    }
    std::unique_ptr<Page> connectPage()
    {
        auto page = std::make_unique<Page>(socketUrl(), origin());
        EXPECT_TRUE(page->waitConnected());
        return page;
    }
    // A plain HTTP request; the whole answer, once the server has closed.
    // The server runs on this thread: the wait runs the event loop.
    QByteArray request(const QByteArray& text)
    {
        QTcpSocket s;
        QByteArray answer;
        QObject::connect(&s, &QTcpSocket::readyRead, [&] { answer += s.readAll(); });
        // The request is written only once connected, and the wait ends when the server closes;
        // anything that arrived after the last readyRead is read on return.
        QObject::connect(&s, &QTcpSocket::connected, [&] { s.write(text); });
        s.connectToHost(QStringLiteral("127.0.0.1"), server().port());
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 10000));
        return answer + s.readAll();
    }
};

struct GestureCase
{
    const char* message;
    ByteList bytes;
};

TEST_F(RemoteServerTest, EachGestureReachesTheMixerAndTheOutputByteForByte)
{
    listen();
    auto page = connectPage();
    // The first message a page receives is the full state, with one record per strip.
    ASSERT_EQ(page->received.first().value("type").toString(), "state");
    EXPECT_EQ(page->received.first().value("strips").toArray().size(), StripCount);
    // The solo case has an empty byte list, so its bytes are not compared; its effect is checked
    // afterwards through the lit buttons.
    const GestureCase cases[] = {
        {R"({"type":"fader","strip":2,"value":100})", {{0xB2, 7, 100}}},
        {R"({"type":"knob","knob":36,"value":40})", {{0xB4, 91, 40}}},
        {R"({"type":"pan","strip":15,"value":0})", {{0xBF, 10, 0}}},
        {R"({"type":"mute","strip":2,"on":true})", {{0xB2, 7, 0}}},
        {R"({"type":"mute","strip":2,"on":false})", {{0xB2, 7, 100}}},
        {R"({"type":"solo","strip":0,"on":true})", {}},
    };
    for (const GestureCase& c : cases) {
        // Clearing before each send and waiting for the echo makes sent() hold just that gesture's
        // bytes.
        clearSent();
        const qsizetype before = page->received.size();
        page->send(c.message);
        // The echo of the change comes after the bytes left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->received.size() > before; }, 5000)) << c.message;
        if (!c.bytes.empty()) {
            EXPECT_EQ(sent(), c.bytes) << c.message;
        }
    }
    // The solo muted every other strip, as the window's solo does.
    EXPECT_TRUE(m_form->mixer().controls(0).soloLit);
    EXPECT_TRUE(m_form->mixer().controls(7).muteLit);
    EXPECT_TRUE(page->lastStrip(7).value("mute").toBool());
    EXPECT_EQ(page->lastStrip(2).value("fader").toObject().value("value").toInt(), 100);
}

TEST_F(RemoteServerTest, AWindowMoveReachesEveryPage)
{
    listen();
    auto a = connectPage();
    auto b = connectPage();
    EXPECT_EQ(server().clientCount(), 2);
    // The click goes through the window's own button, so this change reaches the pages from the
    // window side.
    QTest::mouseClick(m_form->channels()->muteButton(5), Qt::LeftButton);
    ASSERT_TRUE(m_form->mixer().controls(5).muteLit);
    for (Page* p : {a.get(), b.get()})
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->lastStrip(5).value("mute").toBool(); }, 5000));
    // And one page's move reaches the other.
    a->send(R"({"type":"fader","strip":9,"value":33})");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return b->lastStrip(9).value("fader").toObject().value("value").toInt() == 33; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->saw("status"); }, 5000));
}

TEST_F(RemoteServerTest, ReadOnlyRefusesAndSaysSo)
{
    listen(true);
    auto page = connectPage();
    // The opening state already tells the page that it is read-only.
    EXPECT_TRUE(page->received.first().value("readOnly").toBool());
    clearSent();
    page->send(R"({"type":"fader","strip":2,"value":100})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->saw("refused"); }, 5000));
    EXPECT_TRUE(sent().empty());
    // Neither bytes nor the fader moved, so the refusal is a message with no effect.
    EXPECT_NE(m_form->mixer().fader(2).position, 100);
}

TEST_F(RemoteServerTest, MalformedAndOversizedMessagesAreDropped)
{
    listen();
    auto page = connectPage();
    clearSent();
    // Broken JSON, an out-of-range strip and an unknown type each get one refused answer, and the
    // page stays open.
    for (const char* text : {"{", R"({"type":"fader","strip":99,"value":1})", R"({"type":"program","strip":1,"value":1})"}) {
        const qsizetype before = page->received.size();
        page->send(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->received.size() > before; }, 5000)) << text;
        EXPECT_EQ(page->received.last().value("type").toString(), "refused") << text;
    }
    // A binary frame gets no awaited answer; the empty sent() at the end shows it was not applied
    // either.
    page->m_socket.sendBinaryMessage(QByteArray("\xB0\x07\x7F", 3));
    // Larger than any message may be: the page is cut off, nothing applied.
    page->send(QByteArray(R"({"type":"fader","strip":1,"value":1,"x":")") + QByteArray(64 * 1024, 'x') + "\"}");
    // Over 64 KiB of padding exceeds the message limit, so the page is closed; the client count
    // dropping to 0 shows the server let go as well.
    EXPECT_TRUE(page->waitClosed());
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server().clientCount() == 0; }, 5000));
}

TEST_F(RemoteServerTest, APageSendingTooFastIsHeldToItsRateAndShownTheTruthAfter)
{
    listen();
    auto page = connectPage();
    clearSent();
    // 400 messages alternating 90 and 100 on strip 1 are sent at once, far faster than the page's
    // rate allows.
    constexpr int Burst = 400;
    for (int i = 0; i < Burst; ++i)
        page->send(QByteArray(R"({"type":"fader","strip":1,"value":)") + QByteArray::number(i % 2 ? 100 : 90) + "}");
    // Once the run of drops is over, the page is sent everything again.
    const auto states = [&] {
        return std::count_if(page->received.begin(), page->received.end(),
                             [](const QJsonObject& o) { return o.value("type").toString() == "state"; });
    };
    // Two state messages are awaited: the one sent on connecting and the one that brings the page
    // back in step after the drops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states() == 2; }, 5000));
    const std::size_t applied = sent().size();
    // At least the burst is applied but fewer than all 400, so some were dropped.
    EXPECT_GE(applied, std::size_t(RemoteClient::RateBurst));
    EXPECT_LT(applied, std::size_t(Burst));
    // What it is shown is what the Mixer holds.
    const auto lastState = std::find_if(page->received.crbegin(), page->received.crend(),
                                        [](const QJsonObject& o) { return o.value("type").toString() == "state"; });
    // Strip 1's fader in the last state equals the Mixer's position, whichever of 90 or 100 the
    // last applied message set.
    const QJsonObject fader = lastState->value("strips").toArray().at(1).toObject().value("fader").toObject();
    EXPECT_EQ(fader.value("value").toInt(), m_form->mixer().fader(1).position);
}

TEST_F(RemoteServerTest, TokenAndOriginGuardEveryRequest)
{
    listen();
    const QByteArray page = request("GET /" + Token + "/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(page.contains("<title>Tarnovelle Remote</title>"));
    EXPECT_TRUE(request("GET /" + Token + "/remote.js HTTP/1.1\r\n\r\n").contains("text/javascript"));

    // A refused request gets exactly this answer, with an empty body.
    const QByteArray forbidden = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // These are the root, a wrong token of the right length, a file without a token, and the token
    // less its last character.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/wrong-token-of-the-right-len/"),
                                   QByteArray("/remote.js"), "/" + Token.chopped(1) + "/"})
        EXPECT_EQ(request("GET " + path + " HTTP/1.1\r\n\r\n"), forbidden) << path.constData();
    // A header line with no colon makes the head malformed, so it is answered with 400 even though
    // the token is right.
    EXPECT_TRUE(request("GET /" + Token + "/x HTTP/1.1\r\nbroken\r\n\r\n").startsWith("HTTP/1.1 400"));

    // A socket with a wrong token or from another page's origin never opens.
    for (const auto& [url, origin] : {std::pair{socketUrl("wrong-token-of-the-right-len"), origin()},
                                      std::pair{socketUrl(), QStringLiteral("http://evil.example")},
                                      std::pair{socketUrl(), QString()}}) {
        // The strangers have a wrong token, a foreign origin or an empty origin; each is closed
        // before any message, so received stays empty.
        Page stranger(url, origin);
        EXPECT_TRUE(stranger.waitClosed());
        EXPECT_TRUE(stranger.received.isEmpty());
    }
    EXPECT_EQ(server().clientCount(), 0);
}

TEST_F(RemoteServerTest, AHeadThatNeverEndsIsRefused)
{
    listen();
    // 10000 bytes follow with no blank line, so the server answers 431 instead of waiting for the
    // head to end.
    const QByteArray answer = request("GET /" + Token + "/ HTTP/1.1\r\nX: " + QByteArray(10000, 'a'));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 431")) << answer.left(40).constData();
}

} // namespace
