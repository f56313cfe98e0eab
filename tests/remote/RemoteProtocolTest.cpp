// The remote's pure rules: messages from a page, request routes, the rate
// bucket, and gestures reaching the Mixer and its MIDI bytes.
#include "Mixer.h"
#include "RecordingMidiSink.h"
#include "RemoteMessage.h"
#include "RemoteMixerView.h"
#include "RemoteRateLimit.h"
#include "RemoteRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Kind = RemoteGesture::Kind;
using Bytes = std::vector<int>;

using RecordingSink = RecordingMidiSink;

// One parser input with the gesture it must yield, or nullopt where the text has to be refused.
struct ParseCase
{
    const char* text;
    std::optional<RemoteGesture> expected;
};

TEST(RemoteMessageTest, ParsesEachGestureAndRefusesAnythingElse)
{
    // A mute or solo flag is carried as 1 or 0 in the gesture's value slot. Key order does not
    // matter, but the type name is case-sensitive, and a valid-looking shape under an unknown type
    // is still refused.
    const ParseCase cases[] = {
        {R"({"type":"fader","strip":2,"value":100})", RemoteGesture{Kind::Fader, 2, 100}},
        {R"({"value":0,"strip":15,"type":"fader"})", RemoteGesture{Kind::Fader, 15, 0}},
        {R"({"type":"knob","knob":63,"value":127})", RemoteGesture{Kind::Knob, 63, 127}},
        {R"({"type":"pan","strip":0,"value":64})", RemoteGesture{Kind::Pan, 0, 64}},
        {R"({"type":"mute","strip":4,"on":true})", RemoteGesture{Kind::Mute, 4, 1}},
        {R"({"type":"solo","strip":4,"on":false})", RemoteGesture{Kind::Solo, 4, 0}},
        // Out of range, wrong types, missing or extra keys.
        {R"({"type":"fader","strip":16,"value":1})", std::nullopt},
        {R"({"type":"fader","strip":-1,"value":1})", std::nullopt},
        {R"({"type":"fader","strip":2,"value":128})", std::nullopt},
        {R"({"type":"fader","strip":2,"value":-1})", std::nullopt},
        {R"({"type":"fader","strip":2,"value":1.5})", std::nullopt},
        {R"({"type":"fader","strip":2,"value":1e300})", std::nullopt},
        {R"({"type":"fader","strip":"2","value":1})", std::nullopt},
        {R"({"type":"fader","strip":2})", std::nullopt},
        {R"({"type":"fader","strip":2,"value":1,"extra":0})", std::nullopt},
        {R"({"type":"knob","knob":64,"value":1})", std::nullopt},
        {R"({"type":"knob","strip":3,"value":1})", std::nullopt},
        {R"({"type":"mute","strip":4,"on":1})", std::nullopt},
        {R"({"type":"mute","strip":4,"value":1})", std::nullopt},
        {R"({"type":"setFaderController","strip":1,"value":7})", std::nullopt},
        {R"({"type":"Fader","strip":1,"value":7})", std::nullopt},
        // Not an object, not JSON at all.
        {R"([{"type":"fader","strip":2,"value":1}])", std::nullopt},
        {R"("fader")", std::nullopt},
        {R"({"type":"fader","strip":2,"value":1)", std::nullopt},
        {"", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const RemoteMessage::Parsed p = RemoteMessage::parse(QByteArrayView(c.text));
        EXPECT_EQ(p.gesture, c.expected) << c.text;
        // The two results agree: an accepted text leaves error empty, and every refused one
        // carries a message.
        EXPECT_EQ(p.error.isEmpty(), c.expected.has_value()) << c.text << " " << p.error.toStdString();
    }
}

TEST(RemoteMessageTest, RefusesAnOversizedMessageUnread)
{
    QByteArray text = R"({"type":"fader","strip":2,"value":100,"pad":")";
    // The padding alone is MaxBytes long, so the whole text is over the limit; the error must name
    // the size rather than a JSON fault.
    text += QByteArray(RemoteMessage::MaxBytes, ' ') + "\"}";
    const RemoteMessage::Parsed p = RemoteMessage::parse(text);
    EXPECT_FALSE(p.gesture);
    EXPECT_TRUE(p.error.contains(QLatin1String("too long")));
}

struct RouteCase
{
    const char* head;
    RemoteRequest::Route route;
};

TEST(RemoteRequestTest, NeedsTheTokenEverywhereAndTheOwnOriginForASocket)
{
    using R = RemoteRequest::Route;
    // The token is 22 characters long. The forbidden cases differ from it in the last character,
    // are one character short, or lack the trailing slash.
    const QByteArray token = "abcdefghijklmnopqrstuv";
    const QStringList own{QStringLiteral("http://127.0.0.1:8000"), QStringLiteral("http://localhost:8000")};
    const char* ws = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n";
    const RouteCase cases[] = {
        {"GET /abcdefghijklmnopqrstuv/ HTTP/1.1\r\nHost: x\r\n\r\n", R::Page},
        {"GET /abcdefghijklmnopqrstuv/index.html HTTP/1.1\r\n\r\n", R::Page},
        {"GET /abcdefghijklmnopqrstuv/remote.css HTTP/1.1\r\n\r\n", R::Style},
        {"GET /abcdefghijklmnopqrstuv/remote.js?x=1 HTTP/1.1\r\n\r\n", R::Script},
        {"GET /abcdefghijklmnopqrstuv/../etc/passwd HTTP/1.1\r\n\r\n", R::NotFound},
        {"GET /abcdefghijklmnopqrstuv/missing.png HTTP/1.1\r\n\r\n", R::NotFound},
        {"POST /abcdefghijklmnopqrstuv/ HTTP/1.1\r\n\r\n", R::MethodNotAllowed},
        // Wrong, short, missing token: forbidden, whatever is asked.
        {"GET /abcdefghijklmnopqrstuw/ HTTP/1.1\r\n\r\n", R::Forbidden},
        {"GET /abcdefghijklmnopqrstu/ HTTP/1.1\r\n\r\n", R::Forbidden},
        {"GET / HTTP/1.1\r\n\r\n", R::Forbidden},
        {"GET /remote.js HTTP/1.1\r\n\r\n", R::Forbidden},
        {"GET /abcdefghijklmnopqrstuv HTTP/1.1\r\n\r\n", R::Forbidden},
        {"POST /wrong/ HTTP/1.1\r\n\r\n", R::Forbidden},
        // Malformed heads.
        {"GET /abcdefghijklmnopqrstuv/ HTTP/1.1\r\nno colon here\r\n\r\n", R::BadRequest},
        {"GET /abcdefghijklmnopqrstuv/\r\n\r\n", R::BadRequest},
        {"GET abcdefghijklmnopqrstuv/ HTTP/1.1\r\n\r\n", R::BadRequest},
        {"GET /abcdefghijklmnopqrstuv/ws HTTP/1.1\r\n\r\n", R::BadRequest},
    };
    // route() gets the expected token and the origins counted as the server's own. The token is
    // checked before method and path: a POST to a wrong path is Forbidden, while a POST with the
    // token is MethodNotAllowed.
    for (const RouteCase& c : cases)
        EXPECT_EQ(RemoteRequest::parse(QByteArrayView(c.head)).route(token, own), c.route) << c.head;

    // Builds a full WebSocket upgrade head for the token's ws path. A null origin leaves the
    // Origin header out entirely, while the text null is sent as a real header value and still
    // refused.
    const auto socket = [&](const QByteArray& origin) {
        QByteArray head = "GET /abcdefghijklmnopqrstuv/ws HTTP/1.1\r\nHost: 127.0.0.1:8000\r\n";
        head += ws;
        if (!origin.isNull())
            head += "Origin: " + origin + "\r\n";
        return RemoteRequest::parse(head + "\r\n").route(token, own);
    };
    EXPECT_EQ(socket("http://127.0.0.1:8000"), R::Socket);
    EXPECT_EQ(socket("http://localhost:8000"), R::Socket);
    EXPECT_EQ(socket("http://127.0.0.1:8001"), R::Forbidden);
    EXPECT_EQ(socket("http://evil.example"), R::Forbidden);
    EXPECT_EQ(socket("null"), R::Forbidden);
    EXPECT_EQ(socket(QByteArray()), R::Forbidden);
    // The CR LF inside the value injects a second header line; such a head is rejected as
    // BadRequest instead of being judged by either origin.
    EXPECT_EQ(socket("http://127.0.0.1:8000\r\nOrigin: http://evil.example"), R::BadRequest);
}

TEST(RemoteRequestTest, HeadIsBounded)
{
    EXPECT_EQ(RemoteRequest::headIn("GET / HTTP/1.1\r\n"), RemoteRequest::Head::Incomplete);
    EXPECT_EQ(RemoteRequest::headIn("GET / HTTP/1.1\r\n\r\n"), RemoteRequest::Head::Complete);
    // MaxHeadBytes bytes with no blank line yet are already TooLong, so the reader does not keep
    // waiting for an end.
    EXPECT_EQ(RemoteRequest::headIn(QByteArray(RemoteRequest::MaxHeadBytes, 'a')), RemoteRequest::Head::TooLong);
    QByteArray justOver(RemoteRequest::MaxHeadBytes - 3, 'a');
    // MaxHeadBytes - 3 bytes plus the four-byte terminator come to MaxHeadBytes + 1, so even a
    // complete head is TooLong once it passes the limit by one byte.
    EXPECT_EQ(RemoteRequest::headIn(justOver + "\r\n\r\n"), RemoteRequest::Head::TooLong);
}

TEST(RemoteRateLimitTest, TakesABurstThenTheRate)
{
    // take() is given a time in milliseconds and spends one token when one is available; the
    // bucket starts full.
    RemoteRateLimit limit(100, 5); // one message per 10 ms
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(limit.take(0)) << i;
    EXPECT_FALSE(limit.take(0));
    // At 9 ms less than one 10 ms interval has passed, so nothing has refilled; at 10 ms exactly
    // one token is back and is spent at once.
    EXPECT_FALSE(limit.take(9));
    EXPECT_TRUE(limit.take(10));
    EXPECT_FALSE(limit.take(10));
    // A long pause refills no more than the burst.
    int taken = 0;
    // The time from 10 ms to 10000 ms would earn 999 tokens, but the bucket holds at most 5.
    while (limit.take(10'000))
        ++taken;
    EXPECT_EQ(taken, 5);
    // A clock that steps back gives nothing back.
    EXPECT_FALSE(limit.take(5'000));
}

class RemoteMixerViewTest : public ::testing::Test
{
protected:
    // Each member is built from the one above it, and members are constructed in declaration
    // order, so this order must stay.
    RecordingSink sink;
    Mixer mixer{sink};
    RemoteMixerView view{mixer};

    // Finds strip s's record in a message's strips array; an empty object means the message does
    // not mention that strip.
    QJsonObject stripOf(const QByteArray& message, int s)
    {
        for (const QJsonValue v : QJsonDocument::fromJson(message).object().value("strips").toArray())
            if (v.toObject().value("strip").toInt() == s)
                return v.toObject();
        return {};
    }
};

struct GestureCase
{
    const char* text;
    std::vector<Bytes> bytes;
    const char* status;
};

TEST_F(RemoteMixerViewTest, EachGestureIsTheMixersOperationByteForByte)
{
    // The reset gives known positions. The mute-off case relies on strip 2's fader having been set
    // to 100 by the first case, so unmuting sends the fader's position, not a fixed level.
    mixer.ResetValuesToDefault(MixerAspect::All);
    const GestureCase cases[] = {
        {R"({"type":"fader","strip":2,"value":100})", {{0xB2, 7, 100}}, "Channel: 3 Controller(7): 100"},
        {R"({"type":"knob","knob":36,"value":40})", {{0xB4, 91, 40}}, nullptr},
        {R"({"type":"pan","strip":15,"value":127})", {{0xBF, 10, 127}}, nullptr},
        {R"({"type":"mute","strip":2,"on":true})", {{0xB2, 7, 0}}, nullptr},
        {R"({"type":"mute","strip":2,"on":false})", {{0xB2, 7, 100}}, nullptr},
    };
    for (const GestureCase& c : cases) {
        sink.sent.clear();
        // The second argument is the read-only flag, and an empty return means the gesture was
        // applied. Only the fader case checks the status text, where status byte 0xB2 shows as
        // Channel: 3.
        EXPECT_EQ(view.handle(QByteArrayView(c.text), false), QString()) << c.text;
        EXPECT_EQ(sink.sent, c.bytes) << c.text;
        if (c.status) {
            EXPECT_EQ(mixer.status().text(), QString::fromLatin1(c.status));
        }
    }
    // A solo: the same messages the Mixer's own solo sends.
    RecordingSink direct;
    // The reference Mixer is brought to the state the cases left, with strip 2's fader at 100 and
    // unmuted, so its solo sends the bytes the view's solo should. Its earlier bytes are cleared
    // before comparing.
    Mixer reference(direct);
    reference.ResetValuesToDefault(MixerAspect::All);
    reference.moveFader(2, 100);
    direct.sent.clear();
    reference.solo(5, true);
    sink.sent.clear();
    EXPECT_EQ(view.handle(R"({"type":"solo","strip":5,"on":true})", false), QString());
    EXPECT_EQ(sink.sent, direct.sent);
    EXPECT_TRUE(mixer.controls(5).soloLit);
    EXPECT_TRUE(mixer.controls(2).muteLit);
}

TEST_F(RemoteMixerViewTest, HeldToTheRangeTheWindowsControlAllows)
{
    mixer.ResetValuesToDefault(MixerAspect::All);
    // Strip 1's fader may go no higher than 90 and knob 17 no lower than 20; the view clamps into
    // these limits rather than refusing, so 127 sends 90 and 3 sends 20.
    mixer.setFaderMaximum(1, 90);
    mixer.setKnobMinimum(17, 20);
    sink.sent.clear();
    view.handle(R"({"type":"fader","strip":1,"value":127})", false);
    view.handle(R"({"type":"knob","knob":17,"value":3})", false);
    EXPECT_EQ(sink.sent, (std::vector<Bytes>{{0xB1, 7, 90}, {0xB1, 71, 20}}));
}

TEST_F(RemoteMixerViewTest, ReadOnlyAndMalformedChangeNothing)
{
    mixer.ResetValuesToDefault(MixerAspect::All);
    // Draining the updates left by the reset means hasUpdates at the end can only reflect what
    // these refused gestures did.
    view.takeUpdates();
    sink.sent.clear();
    const StripSettings before = mixer.strip(3);
    // Read-only refuses even valid gestures; below, 999 is out of range and the others are broken
    // JSON or an unknown type.
    for (const char* text : {R"({"type":"fader","strip":3,"value":99})", R"({"type":"mute","strip":3,"on":true})"})
        EXPECT_FALSE(view.handle(QByteArrayView(text), true).isEmpty()) << text;
    for (const char* text : {R"({"type":"fader","strip":3,"value":999})", "{", R"({"type":"bogus"})"})
        EXPECT_FALSE(view.handle(QByteArrayView(text), false).isEmpty()) << text;
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(mixer.strip(3), before);
    EXPECT_FALSE(view.hasUpdates());
}

TEST_F(RemoteMixerViewTest, GathersWhatChangedIntoOneMessageEach)
{
    mixer.ResetValuesToDefault(MixerAspect::All);
    view.takeUpdates();
    int said = 0;
    // Counts how often the view announces pending updates; three changes before any take must
    // raise it only once.
    QObject::connect(&view, &RemoteMixerView::updatesPending, [&] { ++said; });
    mixer.moveFader(4, 55);
    mixer.turnKnob(4 + 48, 9);
    mixer.mute(6, true);
    EXPECT_EQ(said, 1);
    const QList<QByteArray> updates = view.takeUpdates();
    // The changes come back as two messages: first the strips that changed, then the status text.
    ASSERT_EQ(updates.size(), 2);
    const QJsonObject s4 = stripOf(updates[0], 4);
    EXPECT_EQ(s4.value("fader").toObject().value("value").toInt(), 55);
    EXPECT_EQ(s4.value("fader").toObject().value("display").toString(), "55");
    // The top row first, as the window has it.
    EXPECT_EQ(s4.value("knobs").toArray().at(0).toObject().value("knob").toInt(), 52);
    EXPECT_EQ(s4.value("knobs").toArray().at(0).toObject().value("value").toInt(), 9);
    EXPECT_TRUE(stripOf(updates[0], 6).value("mute").toBool());
    // Strip 0 was not touched, so it is absent from the message rather than sent with unchanged
    // values.
    EXPECT_TRUE(stripOf(updates[0], 0).isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(updates[1]).object().value("text").toString(), mixer.status().text());
    EXPECT_FALSE(view.hasUpdates());

    // A command on every strip names every strip.
    mixer.setAllMutes(false);
    // The earlier takeUpdates emptied the queue, so this batch is new and raises the signal a
    // second time.
    const QList<QByteArray> all = view.takeUpdates();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(all[0]).object().value("strips").toArray().size(), StripCount);
    EXPECT_EQ(said, 2);
}

} // namespace
