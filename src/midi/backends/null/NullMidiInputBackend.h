#pragma once

#include "MidiInputBackend.h"

#include <string>

// The input when no MIDI stack works: no ports, and every open fails with
// the reason the stack gave.
class NullMidiInputBackend : public MidiInputBackend
{
public:
    explicit NullMidiInputBackend(std::string reason);

    std::string apiName() const override { return "none"; }
    std::vector<std::string> portNames() override { return {}; }
    void open(int index, MidiInputSink& sink, const Options& options) override;
    void close() override {}
    bool isOpen() const override { return false; }

private:
    std::string m_reason;
};
