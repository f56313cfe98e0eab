#pragma once

#include "MidiBackend.h"
#include "SendGate.h"

#include <RtMidi.h>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiEndpoint;
class RtMidiStack;

// Output through RtMidi on the ALSA sequencer. RtMidi's
// errors arrive through its callback and leave as MidiBackendError; nothing
// is printed and nothing escapes as RtMidiError.
//
// Port names are the stable ones (see stablePortName). open(index) opens the
// port that had that index in the last portNames() list, found again by name
// in case ports came or went since.
//
// The stack's thread watches the open port: when its client exits, sends
// are refused with the reason and the listener hears of it once; when a port
// of the same name is back the port is subscribed again and the listener
// hears that. ALSA delivers at each send: a close has nothing to wait for.
class RtMidiBackend final : public MidiBackend
{
public:
    // Client name the console shows in the MIDI stack.
    static constexpr const char* ClientName = "Tarnovelle";
    // Name of the console's own port, virtual or connected.
    static constexpr const char* PortName = "Tarnovelle Out";

    // On a stack of its own. Throws MidiBackendError when the stack is not
    // usable here (no ALSA sequencer device, RtMidi built without it).
    explicit RtMidiBackend(RtMidi::Api api);
    // On a stack shared with the input.
    // `client` and `port` name the console's own port (another output of the
    // console, such as the controller's feedback, takes other names).
    explicit RtMidiBackend(std::shared_ptr<RtMidiStack> stack, const char* client = ClientName,
                           const char* port = PortName);
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    std::string apiName() const override;
    std::vector<std::string> portNames() override;
    void open(int index) override;
    void close() override;
    bool isOpen() const override;
    void send(const unsigned char* bytes, std::size_t size) override;
    void setPortListener(MidiPortListener listener) override;

    // Longest message the stack carries in one piece.
    std::size_t maxMessageSize() const { return m_maxMessageSize.load(); }

private:
    [[noreturn]] void refuseSend(std::size_t size);
    void closeGate(const std::string& text);
    void openGate(RtMidiOut& out, const std::string& lostText);
    void closeLocked();

    std::shared_ptr<RtMidiStack> m_stack;
    std::unique_ptr<RtMidiEndpoint> m_endpoint;

    // Open while sends may go: its limit is the longest message then, 0
    // while closed or while the port is away. What sends use below is
    // changed only with the gate shut.
    SendGate m_gate;
    RtMidiOut* m_sendTarget = nullptr;
    std::atomic<std::size_t> m_maxMessageSize{0};
    // Why sends are refused while the gate is shut.
    std::mutex m_refusalMutex;
    std::string m_refusal;
};
