#pragma once

// A JACK client of the test's own with one MIDI output port "out", playing a
// controller: what the test queues leaves in the next cycles, in order, at
// most `perCycle` messages a cycle. Create it after the JackServer.

#include <QString>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <array>
#include <cstdint>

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

private:
    static int process(jack_nframes_t frames, void* self);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
    int m_perCycle;
    QString m_error;
};
