#pragma once

#include "MidiInputBackend.h"

#include <mutex>
#include <string>
#include <vector>

// Input ports for unit tests: any port list, opens that can be told to fail,
// and messages injected as if they arrived on the open port (from whatever
// thread calls inject()).
class MemoryMidiInputBackend : public MidiInputBackend
{
public:
    explicit MemoryMidiInputBackend(std::vector<std::string> ports = {});

    std::string apiName() const override { return "memory"; }
    std::vector<std::string> portNames() override;
    void open(int index, MidiInputSink& sink, const Options& options) override;
    void close() override;
    bool isOpen() const override;

    void setPorts(std::vector<std::string> ports);
    // A non-empty text makes the next opens throw it.
    void failOpen(std::string text);

    // Delivers one message to the open port's sink; false when closed.
    bool inject(const std::vector<unsigned char>& message);

    // The index and options of the last successful open.
    int openedIndex() const;
    Options openedOptions() const;
    int openCalls() const;
    int closeCalls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_ports;
    std::string m_openFailure;
    MidiInputSink* m_sink = nullptr;
    int m_openedIndex = -1;
    Options m_openedOptions;
    int m_openCalls = 0;
    int m_closeCalls = 0;
};
