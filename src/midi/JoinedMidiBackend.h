#pragma once

#include "MidiBackend.h"

#include <atomic>
#include <memory>

// One port list from two backends: the ports of `primary` (the MIDI stack;
// its indexes keep their meaning, and its virtual port is the console's),
// followed by those of `extra` (the built-in synth). Opens, sends and closes
// go to the backend whose port is open.
class JoinedMidiBackend : public MidiBackend
{
public:
    JoinedMidiBackend(std::unique_ptr<MidiBackend> primary, std::unique_ptr<MidiBackend> extra);

    std::string apiName() const override { return m_primary->apiName(); }
    std::vector<std::string> portNames() override;
    void open(int index) override;
    void close() override;
    bool isOpen() const override
    {
        const MidiBackend* open = m_open.load(std::memory_order_acquire);
        return open != nullptr && open->isOpen();
    }
    void send(const unsigned char* bytes, std::size_t size) override;
    void setPortListener(MidiPortListener listener) override;
    // The thru goes to the open port's backend, when that one takes it.
    bool takesThru() const override
    {
        const MidiBackend* open = m_open.load(std::memory_order_acquire);
        return open != nullptr && open->takesThru();
    }
    bool thruSend(const unsigned char* bytes, std::size_t size) noexcept override
    {
        MidiBackend* open = m_open.load(std::memory_order_acquire);
        return open != nullptr && open->thruSend(bytes, size);
    }
    bool playerSend(const unsigned char* bytes, std::size_t size) noexcept override
    {
        MidiBackend* open = m_open.load(std::memory_order_acquire);
        return open != nullptr && open->playerSend(bytes, size);
    }

    MidiBackend& primary() { return *m_primary; }
    MidiBackend& extra() { return *m_extra; }

private:
    std::unique_ptr<MidiBackend> m_primary;
    std::unique_ptr<MidiBackend> m_extra;
    // The backend whose port is open; read by sends on any thread.
    std::atomic<MidiBackend*> m_open{nullptr};
};
