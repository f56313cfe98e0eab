/*
 * Queues MIDI messages from the test's thread and plays them out of one JACK MIDI port from JACK's
 * process thread. `send` writes each message into a ring buffer as a length byte followed by its
 * bytes; `process` reads whole records back and writes them into the port's buffer, at most
 * `m_perCycle` per cycle. Unpaced, the messages of a cycle go one frame apart from its start.
 * After `pace`, `m_nextFrame` holds the absolute frame of the next message across cycles, so
 * messages come `m_framesApart` frames apart however the cycles fall.
 */
#include "JackMidiSender.h"

#include <jack/midiport.h>

#include <algorithm>
#include <array>

// With JackNoStartServer the open fails instead of starting a server. On any failure the error
// text is set and `m_port` stays or is set null, so `portName` returns an empty string.
JackMidiSender::JackMidiSender(const QString& clientName, int perCycle) : m_perCycle(perCycle)
{
    jack_status_t status{};
    m_client = jack_client_open(clientName.toUtf8().constData(), JackNoStartServer, &status);
    if (!m_client) {
        m_error = QStringLiteral("cannot join the JACK server (status 0x%1)").arg(int(status), 0, 16);
        return;
    }
    m_ring = jack_ringbuffer_create(1 << 16);
    jack_set_process_callback(m_client, &JackMidiSender::process, this);
    m_port = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!m_port || jack_activate(m_client) != 0) {
        m_port = nullptr;
        m_error = QStringLiteral("cannot register or activate the sender's port");
    }
}

JackMidiSender::~JackMidiSender()
{
    if (m_client) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
    if (m_ring)
        jack_ringbuffer_free(m_ring);
}

QString JackMidiSender::portName() const
{
    return m_port ? QString::fromUtf8(jack_port_name(m_port)) : QString();
}

bool JackMidiSender::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const std::array<std::uint8_t, 3> bytes{status, data1, data2};
    return send(bytes);
}

// A message is refused when it is empty, longer than 255 bytes (its length must fit the one length
// byte), or when the ring lacks room for the whole record; a record is therefore never written in
// part, which `process` relies on when it peeks the length.
bool JackMidiSender::send(std::span<const std::uint8_t> message)
{
    // A record: its length in one byte, then the message.
    if (!m_ring || message.empty() || message.size() > 255 ||
        jack_ringbuffer_write_space(m_ring) < message.size() + 1)
        return false;
    const auto length = static_cast<char>(message.size());
    jack_ringbuffer_write(m_ring, &length, 1);
    jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(message.data()), message.size());
    return true;
}

// The spacing is the sample rate divided by the rate asked for, truncated: 48000 Hz at 1000 a
// second gives 48 frames, 44100 Hz gives 44 (slightly faster than asked). A result of zero is
// raised to 1, and a rate of zero or less turns pacing off.
void JackMidiSender::pace(int messagesPerSecond)
{
    if (!m_client)
        return;
    const jack_nframes_t rate = jack_get_sample_rate(m_client);
    m_framesApart.store(messagesPerSecond > 0 ? std::max<jack_nframes_t>(1, rate / jack_nframes_t(messagesPerSecond))
                                              : 0,
                        std::memory_order_relaxed);
}

int JackMidiSender::process(jack_nframes_t frames, void* self)
{
    auto* s = static_cast<JackMidiSender*>(self);
    void* buffer = jack_port_get_buffer(s->m_port, frames);
    // An output port's buffer has to be cleared every cycle, or the previous cycle's events would
    // be sent again.
    jack_midi_clear_buffer(buffer);
    const jack_nframes_t apart = s->m_framesApart.load(std::memory_order_relaxed);
    const jack_nframes_t cycleStart = jack_last_frame_time(s->m_client);
    jack_nframes_t time = 0;
    std::array<std::uint8_t, 255> bytes{};
    // The loop ends at `m_perCycle` messages, when no whole record is queued, when `time` reaches
    // the end of the cycle, or when a paced message is due in a later cycle.
    for (int i = 0; i < s->m_perCycle && time < frames; ++i) {
        unsigned char length = 0;
        if (jack_ringbuffer_peek(s->m_ring, reinterpret_cast<char*>(&length), 1) != 1 ||
            jack_ringbuffer_read_space(s->m_ring) < std::size_t(length) + 1)
            break;
        if (apart != 0) {
            // The first message of a paced run is placed at the cycle's current position, and each
            // later one goes `apart` frames after the one before.
            if (!s->m_pacing) {
                s->m_nextFrame = cycleStart + time;
                s->m_pacing = true;
            }
            // Frames from this cycle's start (negative: due in a cycle that
            // has passed, so now).
            const auto due = static_cast<std::int32_t>(s->m_nextFrame - cycleStart);
            // Example: with `m_nextFrame` 300 frames past this cycle's start and 256 frames to a
            // cycle, `due` is 300, so the message waits; a cycle later its start has moved 256
            // frames on, `due` is 44 and it is written at frame 44.
            if (due >= static_cast<std::int32_t>(frames))
                break;
            // Event times within a cycle must not decrease, so a message that is late (negative
            // `due`) or due before the last one written goes at the current `time`.
            time = std::max(time, static_cast<jack_nframes_t>(std::max(due, 0)));
        }
        jack_ringbuffer_read_advance(s->m_ring, 1);
        jack_ringbuffer_read(s->m_ring, reinterpret_cast<char*>(bytes.data()), length);
        jack_midi_event_write(buffer, time, bytes.data(), length);
        // Unpaced, each message takes the next frame, so at most `frames` messages fit in one
        // cycle.
        if (apart != 0)
            s->m_nextFrame += apart;
        else
            ++time;
    }
    // A paced run ends with its queue: the next one starts when it comes.
    if (apart != 0 && jack_ringbuffer_read_space(s->m_ring) == 0)
        s->m_pacing = false;
    return 0;
}
