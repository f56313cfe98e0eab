#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Notices the console's output coming back to its own input (directly or
// through another program): a message that arrives equal to one the thru
// passed a few milliseconds before is an echo; a few echoes in a row mean a
// loop. While looping, echoes are not passed on again, so a loop costs a
// few round trips instead of a storm; a second without echoes ends it. Pure: times are given by the caller (microseconds), one thread.
class LoopDetector
{
public:
    static constexpr std::int64_t EchoWindowUs = 5000;
    static constexpr int EchoesForLoop = 8;
    static constexpr std::int64_t QuietToEndUs = 1000000;

    // Key of a message: equal messages give equal keys.
    static std::uint64_t key(const unsigned char* bytes, std::size_t size) noexcept;

    // The thru passed a message with `key` at `now`.
    void passed(std::uint64_t key, std::int64_t now) noexcept;
    // A message with `key` arrived at `now`: false when it is an echo of a
    // loop and must not pass.
    bool admit(std::uint64_t key, std::int64_t now) noexcept;

    bool looping() const noexcept { return m_looping; }
    // Loops found so far (a loop that ended and came back counts again).
    int loopsFound() const noexcept { return m_loopsFound; }

private:
    struct Sent
    {
        std::uint64_t key = 0;
        std::int64_t at = 0;
        bool used = true;
    };
    bool isEcho(std::uint64_t key, std::int64_t now) noexcept;

    std::array<Sent, 64> m_sent{};
    std::size_t m_next = 0;
    int m_echoes = 0;
    std::int64_t m_lastEcho = 0;
    bool m_looping = false;
    int m_loopsFound = 0;
};
