/*
 * Measures the sound arriving at two JACK audio inputs, one period at a time. On JACK's thread
 * `process` adds the squares of both channels' samples, stores the mean square in slot `count %
 * Slots` and only then publishes the new count with release ordering. A test reads `periods()` as
 * a mark, plays something, and passes period ranges to `level` or `firstAbove`, which read the
 * stored values in slots below the published count. When the constructor fails, the reason is kept
 * in `m_error`.
 */
#include "JackAudioMeter.h"

#include <cmath>

// JackNoStartServer makes the open fail instead of starting a server. Activation is only tried
// once both ports exist, because `||` stops at the first null port, so `process` never gets a null
// buffer.
JackAudioMeter::JackAudioMeter(const QString& clientName)
{
    jack_status_t status{};
    m_client = jack_client_open(clientName.toUtf8().constData(), JackNoStartServer, &status);
    if (!m_client) {
        m_error = QStringLiteral("cannot join the JACK server (status 0x%1)").arg(int(status), 0, 16);
        return;
    }
    jack_set_process_callback(m_client, &JackAudioMeter::process, this);
    m_ports[0] = jack_port_register(m_client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    m_ports[1] = jack_port_register(m_client, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (!m_ports[0] || !m_ports[1] || jack_activate(m_client) != 0)
        m_error = QStringLiteral("cannot register or activate the meter's ports");
}

JackAudioMeter::~JackAudioMeter()
{
    if (m_client) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

QString JackAudioMeter::portName(int side) const
{
    return m_ports[side] ? QString::fromUtf8(jack_port_name(m_ports[side])) : QString();
}

jack_nframes_t JackAudioMeter::periodFrames() const
{
    return m_client ? jack_get_buffer_size(m_client) : 0;
}

jack_nframes_t JackAudioMeter::sampleRate() const
{
    return m_client ? jack_get_sample_rate(m_client) : 0;
}

// Both channels are averaged together: `sum / (2 * frames)`. A full-scale sine on both sides gives
// 0.5, which `level` reports as about -3 dBFS.
int JackAudioMeter::process(jack_nframes_t frames, void* self)
{
    auto* m = static_cast<JackAudioMeter*>(self);
    double sum = 0;
    for (jack_port_t* port : m->m_ports) {
        const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
        for (jack_nframes_t i = 0; i < frames; ++i)
            sum += double(samples[i]) * samples[i];
    }
    const std::uint32_t n = m->m_count.load(std::memory_order_relaxed);
    m->m_meanSquare[n % Slots] = float(sum / (2.0 * frames));
    m->m_count.store(n + 1, std::memory_order_release);
    return 0;
}

// The average of the stored mean squares becomes dB through 10·log10. An average of 0.01 gives -20
// dBFS. An empty range or an all-zero range gives -200. Only the last 65536 periods are held, so
// older slots have been written over.
double JackAudioMeter::level(std::uint32_t from, std::uint32_t to) const
{
    double sum = 0;
    for (std::uint32_t i = from; i < to; ++i)
        sum += m_meanSquare[i % Slots];
    if (to <= from || sum <= 0)
        return -200.0;
    return 10.0 * std::log10(sum / double(to - from));
}

std::uint32_t JackAudioMeter::firstAbove(std::uint32_t from, double dbfs) const
{
    // Powers are compared, not decibels: -40 dBFS is a mean square of 1e-4. The end is read once,
    // so periods that arrive during the scan are not looked at.
    const double threshold = std::pow(10.0, dbfs / 10.0);
    for (std::uint32_t i = from, end = periods(); i < end; ++i)
        if (m_meanSquare[i % Slots] > threshold)
            return i;
    return ~0u;
}
