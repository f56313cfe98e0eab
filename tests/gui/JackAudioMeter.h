#pragma once

#include <jack/jack.h>

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

// A JACK client of the test's own with a left and a right audio input: it
// keeps the mean square of each period, so a test measures what a program
// played and when.
class JackAudioMeter
{
public:
    explicit JackAudioMeter(const QString& clientName = QStringLiteral("tarn-audio-meter"));
    ~JackAudioMeter();
    JackAudioMeter(const JackAudioMeter&) = delete;
    JackAudioMeter& operator=(const JackAudioMeter&) = delete;

    QString error() const { return m_error; }
    // "client:left" and "client:right".
    QString portName(int side) const;
    // Periods measured so far; a mark to measure from.
    std::uint32_t periods() const { return m_count.load(std::memory_order_acquire); }
    jack_nframes_t periodFrames() const;
    jack_nframes_t sampleRate() const;
    // The level of periods [from, to) in dBFS (-200: silence).
    double level(std::uint32_t from, std::uint32_t to) const;
    // The first period at or after `from` louder than `dbfs`, or ~0u.
    std::uint32_t firstAbove(std::uint32_t from, double dbfs) const;

private:
    static int process(jack_nframes_t frames, void* self);

    static constexpr std::size_t Slots = 1 << 16;
    jack_client_t* m_client = nullptr;
    jack_port_t* m_ports[2] = {nullptr, nullptr};
    std::array<float, Slots> m_meanSquare{};
    std::atomic<std::uint32_t> m_count{0};
    QString m_error;
};
