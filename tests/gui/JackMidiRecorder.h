#pragma once

// A JACK client of the test's own with one MIDI input port that keeps every
// event it receives, however many arrive in one cycle (jack_midi_dump keeps
// at most 127 per cycle, fewer than one full console refresh). It joins the
// server JACK_DEFAULT_SERVER names, so create it after the JackServer.
//
//   JackMidiRecorder recorder("tarn-rec");
//   ASSERT_TRUE(recorder.isOpen()) << recorder.errorText();
//   ... recorder.waitForMessages(96);

#include <QString>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class JackMidiRecorder
{
public:
    using Message = std::vector<unsigned char>;
    // A message and when it arrived: the time of its frame on JACK's clock
    // (jack_get_time, microseconds).
    struct Timed
    {
        std::uint64_t us = 0;
        Message bytes;
    };

    explicit JackMidiRecorder(const QString& clientName);
    ~JackMidiRecorder();
    JackMidiRecorder(const JackMidiRecorder&) = delete;
    JackMidiRecorder& operator=(const JackMidiRecorder&) = delete;

    bool isOpen() const { return m_port != nullptr; }
    QString errorText() const { return m_error; }
    QString portName() const;

    // Everything received so far, in order.
    std::vector<Message> messages();
    // The same with the time each arrived.
    std::vector<Timed> timedMessages();
    // How many messages have been received so far (no copy).
    std::size_t count();
    // Waits until at least `count` messages have come, or the time is up.
    std::vector<Message> waitForMessages(std::size_t count, int timeoutMs = 30000);
    // Waits until nothing new has come for `quietMs`.
    std::vector<Message> settle(int quietMs = 1000);
    // Events the process callback could not keep (should stay 0).
    int dropped() const;

private:
    static int process(jack_nframes_t frames, void* self);
    void drain();

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::vector<std::uint64_t> m_times;
    std::atomic<int> m_dropped{0};
    QString m_error;
};
