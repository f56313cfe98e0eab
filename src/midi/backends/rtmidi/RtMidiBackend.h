#pragma once

#include "MidiBackend.h"

#include <RtMidi.h>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class JackMonitor;

// Output through RtMidi on one stack, the ALSA sequencer or JACK. RtMidi's
// errors arrive through its callback and leave as MidiBackendError; nothing
// is printed and nothing escapes as RtMidiError.
//
// Port names are the stable ones (see stablePortName). open(index) opens the
// port that had that index in the last portNames() list, found again by name
// in case ports came or went since.
//
// On JACK, RtMidi queues messages for the next process cycle: close() waits
// for the queue to drain before the port goes, and sends fail once the
// server has shut down instead of vanishing. An open checks that the
// connection RtMidi made exists (RtMidi ignores a refused one). With no
// server running the backend lists no ports and its open fails; it connects
// when a server turns up later.
class RtMidiBackend final : public MidiBackend
{
public:
    // Client name the console shows in the MIDI stack.
    static constexpr const char* ClientName = "Tarnovelle";
    // Name of the console's own port, virtual or connected.
    static constexpr const char* PortName = "Tarnovelle Out";

    // Throws MidiBackendError when the stack is not usable here (no ALSA
    // sequencer device, RtMidi built without it). JACK without a server is
    // not an error.
    explicit RtMidiBackend(RtMidi::Api api);
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    std::string apiName() const override;
    std::vector<std::string> portNames() override;
    void open(int index) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void send(const unsigned char* bytes, std::size_t size) override;

    // Waits until everything sent so far has been handed to the receivers
    // (a few JACK cycles at most); returns at once on ALSA, which delivers
    // at each send.
    void drain();
    // Longest message the stack carries in one piece.
    std::size_t maxMessageSize() const { return m_maxMessageSize; }
    // The RtMidi object behind the port (null on JACK until a server has
    // been found); for measurements against RtMidi alone.
    RtMidiOut* rtMidiOut() { return m_out.get(); }

private:
    [[noreturn]] void refuseSend(std::size_t size) const;
    [[noreturn]] static void throwFailure(const std::string& text);
    bool ensureStack();
    void createOut();
    int currentPosition(const std::string& rawName);
    void confirmJackConnection(const std::string& destination,
                               const std::vector<std::string>& ownPortsBefore);
    static void onRtMidiError(RtMidiError::Type type, const std::string& text, void* self);

    RtMidi::Api m_api;
    std::unique_ptr<JackMonitor> m_jack;
    std::unique_ptr<RtMidiOut> m_out;
    std::vector<std::string> m_rawNames;
    std::size_t m_maxMessageSize = 0;
    // The longest message a send may hand on: m_maxMessageSize while the
    // port is open and its server alive, else 0. One load on the hot path.
    std::atomic<std::size_t> m_sendLimit{0};
    std::string m_rtMidiError;
    bool m_rtMidiFailed = false;
    bool m_open = false;
};
