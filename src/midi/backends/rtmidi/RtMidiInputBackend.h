#pragma once

#include "MidiInputBackend.h"

#include <RtMidi.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class RtMidiEndpoint;
class RtMidiStack;

// Input through RtMidi on the stack the output uses. Messages arrive on
// RtMidi's ALSA thread and
// go straight to the sink; timing clock, active sensing and, unless asked
// for, system-exclusive data are dropped by RtMidi already. The port is
// watched and connected again like the output's.
class RtMidiInputBackend final : public MidiInputBackend
{
public:
    static constexpr const char* ClientName = "Tarnovelle In";
    static constexpr const char* PortName = "Tarnovelle In";

    // Throws MidiBackendError when RtMidi cannot use the stack.
    // `client` and `port` name the console's own port (the controller's
    // input takes other names than the main one).
    explicit RtMidiInputBackend(std::shared_ptr<RtMidiStack> stack, const char* client = ClientName,
                                const char* port = PortName);
    ~RtMidiInputBackend() override;
    RtMidiInputBackend(const RtMidiInputBackend&) = delete;
    RtMidiInputBackend& operator=(const RtMidiInputBackend&) = delete;

    std::string apiName() const override;
    std::vector<std::string> portNames() override;
    void open(int index, MidiInputSink& sink, const Options& options) override;
    void close() override;
    bool isOpen() const override;
    void setPortListener(MidiPortListener listener) override;

private:
    // Between RtMidi's callback and the sink: the sink is cleared, and a
    // delivery under way finished, before close() returns.
    struct Delivery
    {
        std::atomic<MidiInputSink*> sink{nullptr};
        std::atomic<bool> busy{false};
    };
    static void onMessage(double deltaTime, std::vector<unsigned char>* message, void* delivery);
    void stopDelivery();

    std::shared_ptr<RtMidiStack> m_stack;
    Delivery m_delivery;
    Options m_options;
    std::unique_ptr<RtMidiEndpoint> m_endpoint;
};
