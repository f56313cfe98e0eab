/*
 * Checks the console's JACK MIDI input against a JACK client of the test's own. The first test has
 * that client put out one burst in a single cycle. The input must keep the note on, the identity
 * request and the note off, in order, and drop timing clock and active sensing. Events are taken
 * with takeEvent after OnMidiInput fires, and SysEx bytes come back through a separate array. The
 * second test has only the console's own output port on the server, so the input must open with no
 * device and give a reason.
 */
#include "ConsolePorts.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "TMidiInput.h"
#include "TMidiOutput.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <vector>

namespace {


using Bytes = std::vector<unsigned char>;

// What the sender puts out in one cycle: timing clock and active sensing
// around a note, an identity request and the note's end.
const std::vector<Bytes> Burst{{0xF8}, {0x90, 0x3C, 0x64},
                               {0xFE}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
                               {0xF8}, {0x80, 0x3C, 0x00}};

// A JACK client of the test's own with one MIDI output port "out" that puts
// out the burst once when asked.
class BurstSender
{
public:
    // If the client does not open, m_port stays null and ok() is false. A failed activation also
    // clears m_port so that ok() reports it.
    explicit BurstSender(const char* name)
        : m_client(jack_client_open(name, JackNoStartServer, nullptr), &jack_client_close)
    {
        if (!m_client)
            return;
        m_port =
            jack_port_register(m_client.get(), "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        // The process callback is set before jack_activate, as JACK requires.
        jack_set_process_callback(m_client.get(), &BurstSender::process, this);
        if (jack_activate(m_client.get()) != 0)
            m_port = nullptr;
    }
    bool ok() const { return m_port != nullptr; }
    void send() { m_pending.store(true); }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* sender = static_cast<BurstSender*>(self);
        void* buffer = jack_port_get_buffer(sender->m_port, frames);
        // A JACK MIDI output buffer must be cleared every cycle, or it would still hold the events
        // written in earlier cycles.
        jack_midi_clear_buffer(buffer);
        // exchange(false) turns one send() into exactly one burst: later cycles find the flag
        // cleared, and several sends before a cycle give a single burst.
        if (sender->m_pending.exchange(false)) {
            // Each event gets the next frame (0 to 5), so the six events leave in the order they
            // were written.
            jack_nframes_t time = 0;
            for (const Bytes& message : Burst)
                jack_midi_event_write(buffer, time++, message.data(), message.size());
        }
        return 0;
    }

    // jack_client_close is the deleter, so the client closes when the sender is destroyed.
    std::unique_ptr<jack_client_t, int (*)(jack_client_t*)> m_client;
    jack_port_t* m_port = nullptr;
    std::atomic<bool> m_pending{false};
};

TEST(JackInputTest, KeepsWhatAJackClientSendsExceptClockAndSensing)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    BurstSender sender("tarn-send");
    ASSERT_TRUE(sender.ok());

    TMidiInput in(createMidiBackends(QStringLiteral("jack")).input);
    ASSERT_EQ(in.apiName(), QStringLiteral("JACK"));
    ASSERT_TRUE(waitUntilListed(in, QStringLiteral("tarn-send:out"))) << "never listed";
    in.setProductName(QStringLiteral("tarn-send:out"));
    ASSERT_TRUE(openAndWait(in)) << in.errorText().toStdString();
    ASSERT_TRUE(server.waitForConnection(QStringLiteral("tarn-send:out"), ConsoleInPort))
        << server.errorText().toStdString();

    QSignalSpy notices(&in, &TMidiInput::OnMidiInput);
    sender.send();
    std::vector<Bytes> received;
    QDeadlineTimer deadline(20000);
    while (received.size() < 3 && !deadline.hasExpired()) {
        // Wakes on a signal or after 200 ms, so the queue is drained even if no new signal comes.
        notices.wait(200);
        QueuedMidiEvent event;
        QByteArray sysex;
        while (in.takeEvent(event, &sysex)) {
            if (event.sysexBuffer != 0) {
                received.emplace_back(sysex.begin(), sysex.end());
                continue;
            }
            // The burst's channel messages all have two data bytes.
            received.push_back(Bytes{static_cast<unsigned char>(event.shortMessage),
                                     static_cast<unsigned char>(event.shortMessage >> 8),
                                     static_cast<unsigned char>(event.shortMessage >> 16)});
        }
    }
    EXPECT_EQ(received,
              (std::vector<Bytes>{
                  {0x90, 0x3C, 0x64}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, {0x80, 0x3C, 0x00}}));
    // Only at least one notice is required, since one signal may stand for several queued events.
    EXPECT_GE(notices.count(), 1);
    EXPECT_TRUE(in.CloseDevice());
}

TEST(JackInputTest, WithoutInputPortsTheInputStartsAndItsOpenSaysWhy)
{
    JackServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    // The console's own output is no input to choose.
    MidiBackends backends = createMidiBackends(QStringLiteral("jack"));
    TMidiOutput out(std::move(backends.output));
    out.setDeviceID(MidiBackend::VirtualPort);
    ASSERT_TRUE(openAndWait(out)) << out.errorText().toStdString();

    TMidiInput in(std::move(backends.input));
    EXPECT_EQ(in.DeviceCount(), 0);
    EXPECT_TRUE(in.ProductName().isEmpty());
    EXPECT_FALSE(in.OpenDevice());
    EXPECT_EQ(in.errorText(), QStringLiteral("No MIDI input port"));
    EXPECT_TRUE(out.isOpen());
    EXPECT_TRUE(out.CloseDevice());
}

} // namespace
