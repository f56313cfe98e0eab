#pragma once

#include "SysExSink.h"

class StatusLine;
class TMidiOutput;

// The GS card driver's messages into the console's MIDI output. A send that
// fails is noted on the status line (reported with its next line) instead
// of thrown into the dialog.
class MidiSysExSink : public SysExSink
{
public:
    MidiSysExSink(TMidiOutput& output, StatusLine& status) : m_output(output), m_status(status) {}

    void sendSysEx(const std::uint8_t* data, std::size_t length) override;

private:
    TMidiOutput& m_output;
    StatusLine& m_status;
};
