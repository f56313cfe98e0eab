#pragma once

#include <cstdint>

class StatusLine;
class TMidiOutput;

// Every strip message leaves here: status = (status constant + channel) mod
// 256, data bytes clamped to 0..127. A failing send never throws into a
// handler; it is noted for the status line instead.
class StripOutput
{
public:
    StripOutput(TMidiOutput& output, StatusLine& status) : m_output(output), m_status(status) {}

    void send(std::int32_t status, std::int32_t channel, std::int32_t data1, std::int32_t data2);
    // A raw channel message (status already includes the channel).
    void sendRaw(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    TMidiOutput& midi() { return m_output; }

private:
    TMidiOutput& m_output;
    StatusLine& m_status;
};
