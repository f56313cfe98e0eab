#pragma once

#include "MidiBackend.h"

#include <string>

// The backend when no MIDI stack works: no ports, and every open fails with
// the reason the stack gave.
class NullMidiBackend : public MidiBackend
{
public:
    explicit NullMidiBackend(std::string reason);

    std::string apiName() const override { return "none"; }
    std::vector<std::string> portNames() override { return {}; }
    void open(int index) override;
    void close() override {}
    bool isOpen() const override { return false; }
    void send(const unsigned char* bytes, std::size_t size) override;

private:
    std::string m_reason;
};
