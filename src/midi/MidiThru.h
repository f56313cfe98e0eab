#pragma once

#include "LoopDetector.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>

class MidiBackend;

// What arrives at the input goes on to the output from the input's own
// thread: whole messages (TMidiInput assembles them), in arrival order,
// merged with the console's own. It never waits for the GUI thread, locks
// or allocates.
//
// Two things are held back: the level controllers of muted strips (the GUI
// thread tells which, per channel, through hold()), so a sequencer cannot
// unmute a strip; and what loops back from the output (LoopDetector), said
// once through loopsFound().
class MidiThru
{
public:
    explicit MidiThru(MidiBackend& output) : m_output(output) {}

    // GUI thread.
    void setEnabled(bool on) noexcept { m_enabled.store(on, std::memory_order_relaxed); }
    bool enabled() const noexcept { return m_enabled.load(std::memory_order_relaxed); }
    // Whether the output can take the thru at all.
    bool available() const;
    // Controllers not passed on `channel` (0..15).
    void hold(int channel, const std::bitset<128>& controllers) noexcept;
    int loopsFound() const noexcept { return m_loopsFound.load(std::memory_order_relaxed); }
    // Messages that could not leave (port closed or away, queue full).
    std::uint64_t failed() const noexcept { return m_failed.load(std::memory_order_relaxed); }

    // The input's thread: one whole message that arrived at `nowUs`.
    void pass(const unsigned char* bytes, std::size_t size, std::int64_t nowUs) noexcept;

    // Whether a message is held back by hold(); for the input's thread.
    bool held(const unsigned char* bytes, std::size_t size) const noexcept;

private:
    MidiBackend& m_output;
    std::atomic<bool> m_enabled{true};
    // Per channel, two 64-bit halves of the held controllers.
    std::array<std::atomic<std::uint64_t>, 32> m_held{};
    std::atomic<int> m_loopsFound{0};
    std::atomic<std::uint64_t> m_failed{0};
    // Only the input's thread touches it.
    LoopDetector m_loops;
};
