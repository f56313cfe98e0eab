#include "JackMidiSender.h"

#include <jack/midiport.h>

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
    const std::array<char, 3> bytes{char(status), char(data1), char(data2)};
    if (!m_ring || jack_ringbuffer_write_space(m_ring) < bytes.size())
        return false;
    jack_ringbuffer_write(m_ring, bytes.data(), bytes.size());
    return true;
}

int JackMidiSender::process(jack_nframes_t frames, void* self)
{
    auto* s = static_cast<JackMidiSender*>(self);
    void* buffer = jack_port_get_buffer(s->m_port, frames);
    jack_midi_clear_buffer(buffer);
    jack_nframes_t time = 0;
    std::array<char, 3> bytes{};
    for (int i = 0; i < s->m_perCycle && time < frames && jack_ringbuffer_read_space(s->m_ring) >= 3; ++i) {
        jack_ringbuffer_read(s->m_ring, bytes.data(), bytes.size());
        jack_midi_event_write(buffer, time++, reinterpret_cast<const jack_midi_data_t*>(bytes.data()), 3);
    }
    return 0;
}
