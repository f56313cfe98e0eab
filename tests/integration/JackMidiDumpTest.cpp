#include "EmidioutputError.h"
#include "ConsolePorts.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "MidiDumpParser.h"
#include "TMidiOutput.h"

#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

const MidiBytes IdentityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// A JACK server with jack_midi_dump listening as "tarn-dump".
class JackMidiDumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        dump = std::make_unique<ProcessGuard>(QStringLiteral("jack_midi_dump"),
                                              QStringList{QStringLiteral("tarn-dump")},
                                              server.environment());
        ASSERT_TRUE(dump->start()) << dump->errorText().toStdString();
        ASSERT_TRUE(server.waitForPort(DumpPort)) << server.errorText().toStdString();
    }

    // Waits until the dump has printed `count` messages; all it printed.
    std::vector<MidiBytes> dumped(std::size_t count)
    {
        dump->waitForOutput(
            [&](const QString& text) { return parseMidiDump(text).size() >= count; });
        return parseMidiDump(dump->output());
    }

    // Opens `out` toward the dump and waits until the connection is made:
    // jack_midi_dump registers its port a moment before it starts running,
    // and the console does not wait for that.
    void openTowardDump(TMidiOutput& out)
    {
        ASSERT_TRUE(waitUntilListed(out, DumpPort)) << "never listed";
        out.setProductName(DumpPort);
        ASSERT_TRUE(openAndWait(out)) << out.errorText().toStdString();
        ASSERT_TRUE(server.waitForConnection(ConsoleOutPort, DumpPort))
            << server.errorText().toStdString();
    }

    void sendSysex(TMidiOutput& out, const MidiBytes& bytes)
    {
        out.SendLongMessage(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    }

    const QString DumpPort = QStringLiteral("tarn-dump:input");
    std::unique_ptr<ProcessGuard> dump;
    // Declared last so that it stops first (see JackServer).
    JackServer server;
};

TEST_F(JackMidiDumpTest, ThePortChosenByNameReceivesExactlyTheBytesSent)
{
    TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
    ASSERT_EQ(out.apiName(), QStringLiteral("JACK"));
    openTowardDump(out);

    QSignalSpy completed(&out, &TMidiOutput::Onmidioutput);
    out.SendShortMessage(0xB2, 0x07, 0x64);
    out.SendShortMessage(0xC2, 0x05, 0x00);
    sendSysex(out, IdentityRequest);
    EXPECT_TRUE(completed.wait(10000));
    EXPECT_TRUE(out.CloseDevice());

    EXPECT_EQ(dumped(3),
              (std::vector<MidiBytes>{{0xB2, 0x07, 0x64}, {0xC2, 0x05}, IdentityRequest}))
        << dump->output().toStdString();
}

TEST_F(JackMidiDumpTest, TheVirtualPortCarriesWhatIsSentOnceConnected)
{
    TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
    out.setDeviceID(-1);
    EXPECT_EQ(out.ProductName(), QStringLiteral("Tarnovelle Out"));
    ASSERT_TRUE(openAndWait(out)) << out.errorText().toStdString();
    ASSERT_TRUE(server.waitForPort(ConsoleOutPort)) << server.errorText().toStdString();
    ASSERT_TRUE(server.connectPorts(ConsoleOutPort, DumpPort)) << server.errorText().toStdString();
    ASSERT_TRUE(server.isConnected(ConsoleOutPort, DumpPort));

    out.SendShortMessage(0x91, 60, 100);
    out.SendShortMessage(0x81, 60, 0);
    EXPECT_TRUE(out.CloseDevice());

    EXPECT_EQ(dumped(2), (std::vector<MidiBytes>{{0x91, 60, 100}, {0x81, 60, 0}}))
        << dump->output().toStdString();
}

TEST_F(JackMidiDumpTest, CloseDeliversABurstSentJustBefore)
{
    TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
    openTowardDump(out);

    // 500 distinct messages; the last 100 go out at once right before the
    // close and are still queued for the next JACK cycle when it starts.
    // jack_midi_dump keeps at most 127 events per cycle and prints them from
    // a thread of its own, so the first 400 come in small groups.
    std::vector<MidiBytes> sent;
    for (int n = 0; n < 500; ++n) {
        const MidiBytes message{static_cast<unsigned char>(0xB0 + n / 128),
                                static_cast<unsigned char>(n % 128), 0x40};
        out.SendShortMessage(message[0], message[1], message[2]);
        sent.push_back(message);
        if (n < 400 && n % 10 == 9)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(out.CloseDevice());

    const std::vector<MidiBytes> received = dumped(sent.size());
    ASSERT_FALSE(dump->output().contains(QStringLiteral("ringbuffer was full")))
        << "jack_midi_dump overflowed: the machine was too busy for this burst";
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_EQ(received, sent);
}

} // namespace
