#pragma once

#include "MidiSink.h"

class TMidiOutput;

// The Mixer's messages into the console's MIDI output; an output error
// comes back as its text instead of an exception.
class MidiOutputSink : public MidiSink
{
public:
    explicit MidiOutputSink(TMidiOutput& output) : m_output(output) {}

    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;

private:
    TMidiOutput& m_output;
};
