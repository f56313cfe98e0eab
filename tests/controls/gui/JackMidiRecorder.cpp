/*
 * Records the MIDI messages that reach a JACK input port, for tests to compare with what the
 * console sent. The buffer is allocated at construction as fixed slots of SlotSize bytes; each
 * slot holds a length byte followed by the message bytes. The order of use is start, then
 * connectFrom, then messages, waitFor or settle. process runs on JACK's thread, fills slots and
 * then publishes the count with release ordering. Readers load the count with acquire ordering and
 * copy only the slots below it. A message that finds the buffer full, or that is too long for a
 * slot, is dropped and sets m_overflow.
 */
#include "JackMidiRecorder.h"

#include <QElapsedTimer>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>

// All slot memory is allocated here, so the process callback never allocates.
JackMidiRecorder::JackMidiRecorder(std::size_t capacity)
    : m_slots(capacity * SlotSize), m_capacity(capacity)
{
}

JackMidiRecorder::~JackMidiRecorder()
{
    if (m_client) {
        // Deactivating first stops the process callback before the client is closed.
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

bool JackMidiRecorder::start(const QString& clientName)
{
    jack_status_t status{};
    // JackNoStartServer makes this fail when no server is already running instead of launching
    // one.
    m_client = jack_client_open(clientName.toLocal8Bit().constData(), JackNoStartServer, &status);
    if (!m_client) {
        m_error = QStringLiteral("no JACK server (status %1)").arg(int(status));
        return false;
    }
    m_port = jack_port_register(m_client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // The callback is set after the port exists and before activation, since process reads m_port
    // as soon as the client runs.
    if (!m_port || jack_set_process_callback(m_client, &JackMidiRecorder::process, this) != 0 ||
        jack_activate(m_client) != 0) {
        m_error = QStringLiteral("cannot set up the recorder's port");
        return false;
    }
    return true;
}

bool JackMidiRecorder::connectFrom(const QString& portPattern)
{
    // Only the first output port whose name matches the pattern is connected.
    const char** ports = jack_get_ports(m_client, portPattern.toLocal8Bit().constData(), JACK_DEFAULT_MIDI_TYPE,
                                        JackPortIsOutput);
    if (!ports || !ports[0]) {
        jack_free(ports);
        m_error = QStringLiteral("no output port matches ") + portPattern;
        return false;
    }
    const int rc = jack_connect(m_client, ports[0], jack_port_name(m_port));
    jack_free(ports);
    if (rc != 0) {
        m_error = QStringLiteral("jack_connect failed (%1)").arg(rc);
        return false;
    }
    return true;
}

int JackMidiRecorder::process(unsigned int frames, void* self)
{
    auto* r = static_cast<JackMidiRecorder*>(self);
    void* buffer = jack_port_get_buffer(r->m_port, frames);
    const std::uint32_t events = jack_midi_get_event_count(buffer);
    // Only this callback writes m_count, so a relaxed load of its own last store is enough.
    std::size_t count = r->m_count.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < events; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        // The first slot byte holds the length, which leaves SlotSize - 1 bytes for the message.
        if (count == r->m_capacity || event.size > SlotSize - 1) {
            r->m_overflow.store(true, std::memory_order_release);
            continue;
        }
        unsigned char* slot = &r->m_slots[count * SlotSize];
        slot[0] = static_cast<unsigned char>(event.size);
        std::copy(event.buffer, event.buffer + event.size, slot + 1);
        ++count;
    }
    // The release store makes the slot bytes written above visible to any reader that acquires
    // this count.
    r->m_count.store(count, std::memory_order_release);
    return 0;
}

std::vector<JackMidiRecorder::Message> JackMidiRecorder::messages() const
{
    const std::size_t count = m_count.load(std::memory_order_acquire);
    std::vector<Message> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* slot = &m_slots[i * SlotSize];
        // slot[0] gives the length, so each message is copied back at its recorded size.
        out.emplace_back(slot + 1, slot + 1 + slot[0]);
    }
    return out;
}

std::vector<JackMidiRecorder::Message> JackMidiRecorder::waitFor(std::size_t count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 10 ms until count messages have arrived or timeoutMs has passed. It then returns
    // whatever is there, which may be fewer.
    while (m_count.load(std::memory_order_acquire) < count && timer.elapsed() < timeoutMs)
        QThread::msleep(10);
    return messages();
}

std::vector<JackMidiRecorder::Message> JackMidiRecorder::settle(int quietMs) const
{
    // Returns once the count has stayed the same for quietMs. Each new message restarts the quiet
    // period.
    std::size_t last = m_count.load(std::memory_order_acquire);
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs) {
        QThread::msleep(20);
        const std::size_t now = m_count.load(std::memory_order_acquire);
        if (now != last) {
            last = now;
            quiet.restart();
        }
    }
    return messages();
}
