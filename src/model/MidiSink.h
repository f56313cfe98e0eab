#pragma once

#include <QString>

#include <cstdint>

// Where strip messages go: the console's MIDI output, or a recorder in tests.
class MidiSink
{
public:
    virtual ~MidiSink() = default;

    // Sends one channel message (two data bytes; a program change uses only
    // the first). Returns an empty string when it left, else why it did not.
    virtual QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
};
