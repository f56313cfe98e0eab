/*
 * A SysExSink that copies each message's bytes into messages in arrival order, so a test can
 * compare them afterwards.
 */
#pragma once

#include "SysExSink.h"

#include <vector>

// Keeps every message a driver sends.
class RecordingSysExSink : public SysExSink
{
public:
    using Bytes = std::vector<std::uint8_t>;

    void sendSysEx(const std::uint8_t* data, std::size_t length) override
    {
        messages.emplace_back(data, data + length);
    }

    std::vector<Bytes> messages;
};
