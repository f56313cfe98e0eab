#include "EmidioutputError.h"
#include "ConsolePorts.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "TMidiOutput.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <optional>
#include <string>
#include <vector>

namespace {


std::unique_ptr<TMidiOutput> openVirtualPort()
{
    auto out = std::make_unique<TMidiOutput>(createMidiBackend(QStringLiteral("jack")));
    out->setDeviceID(-1);
    EXPECT_TRUE(openAndWait(*out)) << out->errorText().toStdString();
    return out;
}

// Expects a send to be refused with `text`.
void expectSendRefused(TMidiOutput& out, const std::string& text)
{
    try {
        out.SendShortMessage(0xB0, 7, 100);
        ADD_FAILURE() << "a send went out; expected: " << text;
    } catch (const EmidioutputError& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

std::vector<std::uint8_t> sysexOfLength(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

TEST(JackOutputTest, ASysexTooLongForJackIsRefusedInsteadOfDropped)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    auto out = openVirtualPort();
    ASSERT_TRUE(out->isOpen());

    const auto fits = sysexOfLength(4096);
    out->SendLongMessage(fits.data(), static_cast<std::uint16_t>(fits.size()));
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    const int pending = out->pendingLongMessages();

    const auto tooLong = sysexOfLength(65535);
    try {
        out->SendLongMessage(tooLong.data(), static_cast<std::uint16_t>(tooLong.size()));
        ADD_FAILURE() << "a 65535-byte message cannot pass RtMidi's JACK queue";
    } catch (const EmidioutputError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than"), std::string::npos) << e.what();
    }
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);
    EXPECT_EQ(out->pendingLongMessages(), pending);
}

// RtMidi frees a JACK output's queue before its client stops, while the
// client's process thread may still be reading it; the console frees it later
// on the stack's thread. Outputs that go with messages on their way, again
// and again, leave the program running and able to send. (The race itself is
// rare: seen about once in 30 runs of this file under gdb before the fix.)
TEST(JackOutputTest, AnOutputGoesSafelyWhileJackEmptiesItsQueue)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const auto sysex = sysexOfLength(200);
    for (int round = 0; round < 30; ++round) {
        auto out = openVirtualPort();
        ASSERT_TRUE(out->isOpen());
        for (int n = 0; n < 40; ++n)
            out->SendLongMessage(sysex.data(), static_cast<std::uint16_t>(sysex.size()));
        out.reset();
    }
    // Still one working output at the end.
    auto out = openVirtualPort();
    out->SendShortMessage(0xB0, 7, 100);
    EXPECT_TRUE(out->CloseDevice());
}

TEST(JackOutputTest, SendsFailOnceTheServerHasGoneAndANewServerIsFound)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    auto out = openVirtualPort();
    ASSERT_TRUE(out->isOpen());
    out->SendShortMessage(0xB0, 7, 100);

    server.stop();
    // The shutdown reaches the client a moment later; from then on every send
    // raises (RtMidi alone would queue into nothing, then hang once full).
    std::optional<std::string> failure;
    QDeadlineTimer deadline(20000);
    while (!failure && !deadline.hasExpired()) {
        try {
            out->SendShortMessage(0xB0, 7, 100);
            QThread::msleep(5);
        } catch (const EmidioutputError& e) {
            failure = e.what();
        }
    }
    ASSERT_TRUE(failure.has_value()) << "sends kept succeeding without a server";
    EXPECT_EQ(*failure, "JACK server has shut down");
    EXPECT_EQ(out->Error(), MidiErrorCode::StackError);

    EXPECT_TRUE(out->CloseDevice());
    // Asked for without a server: opening, what is sent meanwhile held, until
    // the stack's answer says why it is closed again (and the held send goes).
    QSignalSpy failed(out.get(), &TMidiOutput::openFailed);
    ASSERT_TRUE(out->OpenDevice());
    EXPECT_TRUE(out->isOpening());
    EXPECT_NO_THROW(out->SendShortMessage(0xB0, 7, 100));
    EXPECT_FALSE(waitUntilOpened(*out));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.takeFirst().at(0).toString(), QStringLiteral("JACK server not running"));
    EXPECT_EQ(out->errorText(), QStringLiteral("JACK server not running"));
    EXPECT_FALSE(out->isOpen());
    expectSendRefused(*out, "MIDI Output device not open");

    JackServer next;
    ASSERT_TRUE(next.start()) << next.errorText().toStdString();
    ASSERT_TRUE(openAndWait(*out)) << out->errorText().toStdString();
    EXPECT_TRUE(next.waitForPort(ConsoleOutPort)) << next.errorText().toStdString();
    out->SendShortMessage(0xB0, 7, 100);
    EXPECT_EQ(out->Error(), MidiErrorCode::NoError);
    EXPECT_TRUE(out->CloseDevice());
}

TEST(JackOutputTest, AReceiverThatIsNotActiveYetIsConnectedOnceItIs)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    // A receiver that has registered its port but not started processing,
    // as a synth does while it starts up: JACK refuses connections to it.
    std::unique_ptr<jack_client_t, int (*)(jack_client_t*)> idle(
        jack_client_open("tarn-idle", JackNoStartServer, nullptr), &jack_client_close);
    ASSERT_NE(idle, nullptr);
    jack_port_t* input =
        jack_port_register(idle.get(), "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    ASSERT_NE(input, nullptr);

    TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
    QSignalSpy lost(&out, &TMidiOutput::portLost);
    QSignalSpy restored(&out, &TMidiOutput::portRestored);
    ASSERT_TRUE(waitUntilListed(out, QStringLiteral("tarn-idle:input"))) << "never listed";
    out.setProductName(QStringLiteral("tarn-idle:input"));
    // The open does not wait for the receiver; until it is connected
    // nothing is reported as sent.
    ASSERT_TRUE(openAndWait(out)) << out.errorText().toStdString();
    expectSendRefused(out, "MIDI output tarn-idle:input is not connected yet");

    // Still refused after a while: the port counts as lost, once.
    ASSERT_TRUE(lost.wait(20000));
    EXPECT_EQ(lost.takeFirst().at(0).toString(),
              QStringLiteral("Cannot connect to tarn-idle:input: its client is not active"));
    expectSendRefused(out, "Cannot connect to tarn-idle:input: its client is not active");
    EXPECT_FALSE(jack_port_connected(input));

    ASSERT_EQ(jack_activate(idle.get()), 0);
    ASSERT_TRUE(restored.wait(20000));
    EXPECT_EQ(restored.takeFirst().at(0).toString(),
              QStringLiteral("MIDI output tarn-idle:input is back"));
    EXPECT_TRUE(jack_port_connected(input));
    out.SendShortMessage(0xB0, 7, 100);
    EXPECT_EQ(out.Error(), MidiErrorCode::NoError);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(out.CloseDevice());
}

} // namespace
