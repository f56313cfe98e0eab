#pragma once

#include <cstdint>

class MidiSink;
class StatusLine;

// Every strip message leaves here: status = (status constant + channel) mod
// 256, data bytes clamped to 0..127. A failing send never throws into a
// handler; it is noted for the status line instead.
class StripOutput
{
public:
    StripOutput(MidiSink& sink, StatusLine& status) : m_sink(sink), m_status(status) {}

    // Both return whether the message left.
    bool send(std::int32_t status, std::int32_t channel, std::int32_t data1, std::int32_t data2);
    // A raw channel message (status already includes the channel).
    bool sendRaw(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

private:
    MidiSink& m_sink;
    StatusLine& m_status;
};
