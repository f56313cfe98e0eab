#pragma once

// A JACK client of the test's own with one MIDI output port "out", playing a
// controller or a sequencer: what the test queues leaves in the next cycles,
// in order, at most `perCycle` messages a cycle, or paced at a fixed rate on
// JACK's frame clock (pace()). Create it after the JackServer.

#include <QString>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

class JackMidiSender
{
public:
    explicit JackMidiSender(const QString& clientName, int perCycle = 64);
    ~JackMidiSender();
    JackMidiSender(const JackMidiSender&) = delete;
    JackMidiSender& operator=(const JackMidiSender&) = delete;

    bool isOpen() const { return m_port != nullptr; }
    QString errorText() const { return m_error; }
    QString portName() const;

    // Queues one three-byte message; false when the queue is full.
    bool send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Queues one whole message of 1..255 bytes (a SysEx included); false
    // when it is empty, too long or the queue is full.
    bool send(std::span<const std::uint8_t> message);
    // From now on one message every 1/`messagesPerSecond` s of the server's
    // frame clock, each at its own frame in the cycle (0: as fast as the
    // cycles take them). Set it before queueing.
    void pace(int messagesPerSecond);

private:
    static int process(jack_nframes_t frames, void* self);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    int m_perCycle;
    std::atomic<jack_nframes_t> m_framesApart{0};
    // The process thread's own: the frame the next paced message is due.
    jack_nframes_t m_nextFrame = 0;
    bool m_pacing = false;
    QString m_error;
};
