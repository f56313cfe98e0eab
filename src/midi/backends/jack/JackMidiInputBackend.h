#pragma once

#include "JackStack.h"
#include "MidiInputBackend.h"

#include <memory>
#include <string>
#include <vector>

// The console's input on JACK: the port "Tarnovelle In" of the client the
// output uses. What arrives goes straight to the sink from the process
// callback; timing clock, active sensing and, unless asked for,
// system-exclusive data are dropped there. The port is watched and connected
// again like the output's.
class JackMidiInputBackend final : public MidiInputBackend
{
public:
    static constexpr const char* PortName = "Tarnovelle In";

    // `port` is Input or ControllerInput.
    explicit JackMidiInputBackend(std::shared_ptr<JackStack> stack,
                                  JackStack::Direction port = JackStack::Input);
    ~JackMidiInputBackend() override;
    JackMidiInputBackend(const JackMidiInputBackend&) = delete;
    JackMidiInputBackend& operator=(const JackMidiInputBackend&) = delete;

    std::string apiName() const override { return "JACK"; }
    std::vector<std::string> portNames() override;
    // Returns at once; the stack's thread answers through the listener.
    void open(int index, MidiInputSink& sink, const Options& options) override;
    bool answersLater() const override { return true; }
    void close() override;
    bool isOpen() const override;
    void setPortListener(MidiPortListener listener) override;

private:
    std::shared_ptr<JackStack> m_stack;
    const JackStack::Direction m_port;
};
