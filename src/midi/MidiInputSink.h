#pragma once

#include <cstddef>

// Where an open input port delivers what arrives: one complete message per
// call (a whole system-exclusive message included), on a thread of the MIDI
// stack. It must not block and must not allocate: on JACK it runs inside the
// server's process cycle.
class MidiInputSink
{
public:
    virtual void receive(const unsigned char* bytes, std::size_t size) noexcept = 0;

protected:
    ~MidiInputSink() = default;
};
