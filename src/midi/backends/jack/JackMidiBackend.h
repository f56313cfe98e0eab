#pragma once

#include "JackStack.h"
#include "MidiBackend.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The console's output on JACK: the port "Tarnovelle Out" of the stack's
// client. Port names are the stable ones (see stablePortName); open(index)
// opens the port that had that index in the last portNames() list.
//
// Opening, closing and listing never wait for JACK: an open is answered
// through the port listener (Opened or OpenFailed), a listing is the last
// one the stack made.
//
// A send goes into the stack's ring and leaves in the next process cycle;
// one that does not fit is refused ("JACK is not taking MIDI: the output
// queue is full"), never waited for. The stack's thread watches the port:
// while it (or the server) is away sends are refused with the reason, and
// the listener hears once that it went and once that it is back.
class JackMidiBackend final : public MidiBackend
{
public:
    static constexpr const char* PortName = "Tarnovelle Out";

    // On a stack of its own.
    JackMidiBackend();
    // On a stack shared with the input; `port` is Output or Feedback (the
    // controller's, which takes no thru).
    explicit JackMidiBackend(std::shared_ptr<JackStack> stack,
                             JackStack::Direction port = JackStack::Output);
    ~JackMidiBackend() override;
    JackMidiBackend(const JackMidiBackend&) = delete;
    JackMidiBackend& operator=(const JackMidiBackend&) = delete;

    std::string apiName() const override { return "JACK"; }
    std::vector<std::string> portNames() override;
    // Returns at once; the stack's thread answers through the listener.
    void open(int index) override;
    bool answersLater() const override { return true; }
    void close() override;
    bool isOpen() const override;
    void send(const unsigned char* bytes, std::size_t size) override;
    void setPortListener(MidiPortListener listener) override;

    // The same send from another thread than the GUI's (the thru, on the
    // input's thread); the two may run at once.
    void sendFromThru(const unsigned char* bytes, std::size_t size);
    bool takesThru() const override { return m_port == JackStack::Output; }
    bool thruSend(const unsigned char* bytes, std::size_t size) noexcept override;
    bool playerSend(const unsigned char* bytes, std::size_t size) noexcept override;
    // Longest message the port carries in one piece; 0 while closed.
    std::size_t maxMessageSize() const;
    // Waits until what was sent has left for JACK, at most `timeout`; false
    // when it had not. For measurements.
    bool waitUntilSent(std::chrono::milliseconds timeout);
    JackStack& stack() { return *m_stack; }

private:
    std::shared_ptr<JackStack> m_stack;
    const JackStack::Direction m_port;
};
