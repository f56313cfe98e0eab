/*
 * Forwards input messages to the output's thru path from the input thread, after filtering out
 * controllers held per channel and echoes recognised by LoopDetector. Atomics carry the settings
 * and counters between threads.
 */
#include "MidiThru.h"

#include "MidiBackend.h"

bool MidiThru::available() const
{
    return m_output.takesThru();
}

void MidiThru::hold(int channel, const std::bitset<128>& controllers) noexcept
{
    if (channel < 0 || channel > 15)
        return;
    // Each channel keeps two 64-bit words: controller 70 on channel 3 is bit 6 of m_held[7].
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (std::size_t c = 0; c < 64; ++c) {
        low |= std::uint64_t(controllers.test(c)) << c;
        high |= std::uint64_t(controllers.test(c + 64)) << c;
    }
    m_held[std::size_t(2 * channel)].store(low, std::memory_order_relaxed);
    m_held[std::size_t(2 * channel + 1)].store(high, std::memory_order_relaxed);
}

bool MidiThru::held(const unsigned char* bytes, std::size_t size) const noexcept
{
    if (size != 3 || (bytes[0] & 0xF0) != 0xB0)
        return false;
    const std::size_t channel = bytes[0] & 0x0F;
    const unsigned controller = bytes[1] & 0x7F;
    const std::uint64_t half =
        m_held[2 * channel + (controller >= 64 ? 1 : 0)].load(std::memory_order_relaxed);
    return (half >> (controller % 64)) & 1u;
}

void MidiThru::pass(const unsigned char* bytes, std::size_t size, std::int64_t nowUs) noexcept
{
    if (size == 0 || !m_enabled.load(std::memory_order_relaxed) || held(bytes, size))
        return;
    const std::uint64_t key = LoopDetector::key(bytes, size);
    if (!m_loops.admit(key, nowUs)) {
        m_loopsFound.store(m_loops.loopsFound(), std::memory_order_relaxed);
        return;
    }
    // Only messages that actually left are recorded, so a failed send can never be taken as the
    // origin of an echo.
    if (m_output.thruSend(bytes, size))
        m_loops.passed(key, nowUs);
    else
        m_failed.fetch_add(1, std::memory_order_relaxed);
}
