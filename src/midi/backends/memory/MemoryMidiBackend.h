#pragma once

#include "MidiBackend.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// Records every message it is handed, for unit tests and benchmarks. It can
// be given any port list, told to fail opens, closes or sends, and told that
// the open port went away or came back. Recording
// stays within storage reserved up front, so a send does not allocate until
// that is used up.
class MemoryMidiBackend : public MidiBackend
{
public:
    explicit MemoryMidiBackend(std::vector<std::string> ports = {},
                               std::size_t reservedMessages = 4096);

    std::string apiName() const override { return "memory"; }
    std::vector<std::string> portNames() override;
    void open(int index) override;
    void close() override;
    bool isOpen() const override;
    void send(const unsigned char* bytes, std::size_t size) override;
    void setPortListener(MidiPortListener listener) override;
    // The thru's sends land in the same record, in the order they came.
    bool takesThru() const override { return true; }
    bool thruSend(const unsigned char* bytes, std::size_t size) noexcept override;
    // The song player's sends go the same way.
    bool playerSend(const unsigned char* bytes, std::size_t size) noexcept override
    {
        return thruSend(bytes, size);
    }
    int thruSendCalls() const;

    // Replaces the port list, as if ports came or went.
    void setPorts(std::vector<std::string> ports);
    // A non-empty text makes the next calls of that kind throw it.
    void failOpen(std::string text);
    void failClose(std::string text);
    void failSends(std::string text);
    // The open port goes away: sends fail with `text` until restorePort(),
    // and the listener is told, as a stack's thread would (from the calling
    // thread).
    void losePort(std::string text);
    void restorePort(std::string text);

    // Every message sent so far, in order.
    std::vector<std::vector<unsigned char>> messages() const;
    std::size_t messageCount() const;
    void clearMessages();
    // The index of the last successful open.
    int openedIndex() const;
    int openCalls() const;
    int closeCalls() const;
    int sendCalls() const;
    int portListCalls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_ports;
    std::string m_openFailure;
    std::string m_closeFailure;
    std::string m_sendFailure;
    std::string m_lostText;
    MidiPortListener m_listener;
    bool m_open = false;
    int m_openedIndex = 0;
    int m_openCalls = 0;
    int m_closeCalls = 0;
    int m_sendCalls = 0;
    int m_portListCalls = 0;
    int m_thruSends = 0;
    std::vector<unsigned char> m_bytes;
    std::vector<std::size_t> m_messageEnds;
};
