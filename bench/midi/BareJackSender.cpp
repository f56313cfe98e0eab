/*
 * Sends MIDI through a JACK client of its own. The constructor opens the client, creates a ring
 * buffer, sets the process callback and activates once the output port is registered. send puts
 * each message in the ring as one length byte followed by its bytes. The process callback, on
 * JACK's thread, moves whole messages into the port buffer at frame 0, and drain waits until the
 * ring is empty.
 */
#include "BareJackSender.h"

#include <chrono>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <thread>

BareJackSender::BareJackSender(const char* clientName)
{
    m_client = jack_client_open(clientName, JackNoStartServer, nullptr);
    // Every member stays null here, so ok() is false.
    if (m_client == nullptr)
        return;
    m_ring = jack_ringbuffer_create(32768);
    jack_set_process_callback(m_client, &BareJackSender::process, this);
    jack_port_t* port =
        jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port != nullptr && jack_activate(m_client) == 0)
        m_port = port;
}

BareJackSender::~BareJackSender()
{
    if (m_client != nullptr) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
    if (m_ring != nullptr)
        jack_ringbuffer_free(m_ring);
}

std::string BareJackSender::portName() const
{
    return m_port != nullptr ? jack_port_name(m_port) : std::string();
}

bool BareJackSender::connect(const std::string& destination)
{
    return m_port != nullptr &&
           jack_connect(m_client, jack_port_name(m_port), destination.c_str()) == 0;
}

bool BareJackSender::send(const unsigned char* bytes, std::size_t size)
{
    // The extra byte is the length prefix; when the whole frame does not fit, nothing is written.
    if (jack_ringbuffer_write_space(m_ring) < size + 1)
        return false;
    const char length = static_cast<char>(size);
    jack_ringbuffer_write(m_ring, &length, 1);
    jack_ringbuffer_write(m_ring, reinterpret_cast<const char*>(bytes), size);
    return true;
}

bool BareJackSender::drain(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (jack_ringbuffer_read_space(m_ring) > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Yields while the process callback empties the ring.
        std::this_thread::yield();
    }
    return true;
}

int BareJackSender::process(unsigned frames, void* self)
{
    auto* sender = static_cast<BareJackSender*>(self);
    void* buffer = jack_port_get_buffer(sender->m_port, frames);
    jack_midi_clear_buffer(buffer);
    char length = 0;
    while (jack_ringbuffer_peek(sender->m_ring, &length, 1) == 1) {
        // Casting through unsigned char keeps lengths from 128 to 255 from going negative.
        const auto size = static_cast<std::size_t>(static_cast<unsigned char>(length));
        // The message is not fully written yet; the length was only peeked, so the next cycle
        // tries again.
        if (jack_ringbuffer_read_space(sender->m_ring) < size + 1)
            break;
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
        // This cycle's port buffer is full, so the message waits in the ring for the next cycle.
        if (event == nullptr)
            break;
        // The length byte is dropped only once the event has room.
        jack_ringbuffer_read_advance(sender->m_ring, 1);
        jack_ringbuffer_read(sender->m_ring, reinterpret_cast<char*>(event), size);
    }
    return 0;
}
