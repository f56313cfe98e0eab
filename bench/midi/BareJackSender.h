#pragma once

#include <cstddef>
#include <jack/ringbuffer.h>
#include <string>

struct _jack_client;
struct _jack_port;

// The plain way to send MIDI with libjack, for comparison: a client of its
// own with one output port, a jack_ringbuffer_t (a length byte, then the
// message) written by the sender and emptied into the port by the process
// callback.
class BareJackSender
{
public:
    explicit BareJackSender(const char* clientName);
    ~BareJackSender();
    BareJackSender(const BareJackSender&) = delete;
    BareJackSender& operator=(const BareJackSender&) = delete;

    bool ok() const { return m_port != nullptr; }
    std::string portName() const;
    bool connect(const std::string& destination);
    // False when it does not fit.
    bool send(const unsigned char* bytes, std::size_t size);
    // Waits until the process callback has taken everything; false after
    // `timeoutMs`.
    bool drain(int timeoutMs = 2000);

private:
    static int process(unsigned frames, void* self);

    _jack_client* m_client = nullptr;
    _jack_port* m_port = nullptr;
    jack_ringbuffer_t* m_ring = nullptr;
};
