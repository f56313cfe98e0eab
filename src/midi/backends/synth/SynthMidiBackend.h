#pragma once

#include "MidiBackend.h"

#include <atomic>
#include <memory>

class SynthEngine;

// The built-in synth as an output port: one port, "Tarnovelle Synth
// (built-in)". Opening it starts the engine (its font loads on the engine's
// thread; the open never waits for it); closing it silences the engine, so no
// note it plays hangs once the console sends elsewhere. Sends go to the engine
// byte for byte, from any thread, without waiting.
class SynthMidiBackend : public MidiBackend
{
public:
    explicit SynthMidiBackend(std::shared_ptr<SynthEngine> engine);

    std::string apiName() const override { return "FluidSynth"; }
    std::vector<std::string> portNames() override;
    void open(int index) override;
    void close() override;
    bool isOpen() const override { return m_open.load(std::memory_order_acquire); }
    void send(const unsigned char* bytes, std::size_t size) override;
    // The engine takes sends from any thread: the thru too.
    bool takesThru() const override { return true; }
    bool thruSend(const unsigned char* bytes, std::size_t size) noexcept override;
    // The song player's sends go the same way.
    bool playerSend(const unsigned char* bytes, std::size_t size) noexcept override
    {
        return thruSend(bytes, size);
    }

    SynthEngine& engine() { return *m_engine; }

private:
    std::shared_ptr<SynthEngine> m_engine;
    // Read by sends on any thread.
    std::atomic<bool> m_open{false};
};
