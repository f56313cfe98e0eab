#pragma once

#include "MidiSink.h"

#include <QString>

#include <vector>

// Records what the Mixer sends, each message as its bytes (a program change
// is two, as on the wire); with `failWith` set every send fails with it.
class RecordingMidiSink : public MidiSink
{
public:
    using Message = std::vector<int>;

    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (!failWith.isEmpty())
            return failWith;
        if ((status & 0xF0) == 0xC0)
            sent.push_back({status, data1});
        else
            sent.push_back({status, data1, data2});
        return {};
    }

    std::vector<Message> sent;
    QString failWith;
};
