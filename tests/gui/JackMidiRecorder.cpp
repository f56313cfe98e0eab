/*
 * Records every MIDI event reaching one JACK input port. On JACK's thread `process` writes each
 * event into a lock-free ring as one length byte, its arrival time in microseconds and its bytes.
 * On the test's side, `drain` moves whole records out of the ring, under `m_mutex`, into the
 * parallel vectors `m_messages` and `m_times`. Every reading method drains first, and
 * `waitForMessages` and `settle` poll those readings. Events that cannot be kept are counted in
 * `m_dropped` and left out.
 */
#include "JackMidiRecorder.h"

#include <QDeadlineTimer>
#include <QThread>

#include <jack/midiport.h>

namespace {
// Room for thousands of short messages between two drains.
constexpr std::size_t RingBytes = 1 << 18;
} // namespace

JackMidiRecorder::JackMidiRecorder(const QString& clientName)
{
    jack_status_t status{};
    m_client = jack_client_open(clientName.toUtf8().constData(), JackNoStartServer, &status);
    if (!m_client) {
        m_error = QStringLiteral("cannot join the JACK server (status 0x%1)").arg(int(status), 0, 16);
        return;
    }
    // The ring exists before the process callback is set, so the callback always has somewhere to
    // write.
    m_ring = jack_ringbuffer_create(RingBytes);
    jack_set_process_callback(m_client, &JackMidiRecorder::process, this);
    // The port is in place before the process thread can first look at it.
    m_port = jack_port_register(m_client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!m_port || jack_activate(m_client) != 0)
        m_error = QStringLiteral("cannot register or activate the recorder's port");
}

JackMidiRecorder::~JackMidiRecorder()
{
    if (m_client) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
    if (m_ring)
        jack_ringbuffer_free(m_ring);
}

QString JackMidiRecorder::portName() const
{
    return m_port ? QString::fromUtf8(jack_port_name(m_port)) : QString();
}

// The frame of each event is the cycle's first frame plus `event.time`, and `jack_frames_to_time`
// turns it into microseconds on JACK's clock. An event that is empty or longer than 255 bytes
// cannot be described by the one length byte, so it is dropped.
int JackMidiRecorder::process(jack_nframes_t frames, void* self)
{
    auto* r = static_cast<JackMidiRecorder*>(self);
    jack_port_t* port = r->m_port;
    if (!port)
        return 0;
    void* buffer = jack_port_get_buffer(port, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    const jack_nframes_t cycleStart = jack_last_frame_time(r->m_client);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0 || event.size > 255) {
            ++r->m_dropped;
            continue;
        }
        // Each event as its length byte, its time and its bytes.
        if (jack_ringbuffer_write_space(r->m_ring) < event.size + 1 + sizeof(jack_time_t)) {
            ++r->m_dropped;
            continue;
        }
        const auto length = static_cast<unsigned char>(event.size);
        const jack_time_t time = jack_frames_to_time(r->m_client, cycleStart + event.time);
        jack_ringbuffer_write(r->m_ring, reinterpret_cast<const char*>(&length), 1);
        jack_ringbuffer_write(r->m_ring, reinterpret_cast<const char*>(&time), sizeof time);
        jack_ringbuffer_write(r->m_ring, reinterpret_cast<const char*>(event.buffer), event.size);
    }
    return 0;
}

void JackMidiRecorder::drain()
{
    if (!m_ring)
        return;
    std::lock_guard lock(m_mutex);
    unsigned char length = 0;
    // A record is only taken once all of it is readable; a partly visible one stays for the next
    // drain. Holding the mutex keeps two reading threads from consuming the ring at once.
    while (jack_ringbuffer_read_space(m_ring) > 0 &&
           jack_ringbuffer_peek(m_ring, reinterpret_cast<char*>(&length), 1) == 1 &&
           jack_ringbuffer_read_space(m_ring) >= std::size_t(length) + 1 + sizeof(jack_time_t)) {
        jack_ringbuffer_read_advance(m_ring, 1);
        jack_time_t time = 0;
        jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(&time), sizeof time);
        Message m(length);
        jack_ringbuffer_read(m_ring, reinterpret_cast<char*>(m.data()), length);
        m_messages.push_back(std::move(m));
        m_times.push_back(time);
    }
}

// `m_messages` and `m_times` are always appended together in `drain`, so index i of one matches
// index i of the other.
std::vector<JackMidiRecorder::Timed> JackMidiRecorder::timedMessages()
{
    drain();
    std::lock_guard lock(m_mutex);
    std::vector<Timed> timed;
    timed.reserve(m_messages.size());
    for (std::size_t i = 0; i < m_messages.size(); ++i)
        timed.push_back({m_times[i], m_messages[i]});
    return timed;
}

std::vector<JackMidiRecorder::Message> JackMidiRecorder::messages()
{
    drain();
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::size_t JackMidiRecorder::count()
{
    drain();
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

// Polls every 10 ms. When the time runs out it returns whatever has come, which may be fewer than
// `count`, so the caller has to check the size.
std::vector<JackMidiRecorder::Message> JackMidiRecorder::waitForMessages(std::size_t count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (messages().size() < count && !deadline.hasExpired())
        QThread::msleep(10);
    return messages();
}

// Each new arrival restarts the quiet timer, so this has no upper bound: with `quietMs` 1000 and a
// message every 500 ms it keeps waiting until the stream stops.
std::vector<JackMidiRecorder::Message> JackMidiRecorder::settle(int quietMs)
{
    std::size_t last = messages().size();
    QDeadlineTimer quiet(quietMs);
    while (!quiet.hasExpired()) {
        QThread::msleep(20);
        const std::size_t now = messages().size();
        if (now != last) {
            last = now;
            quiet.setRemainingTime(quietMs);
        }
    }
    return messages();
}

int JackMidiRecorder::dropped() const
{
    return m_dropped.load();
}
