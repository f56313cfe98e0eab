#pragma once

#include <cstddef>
#include <cstdint>

// What may still wait in RtMidi's JACK output queue. RtMidi writes each
// message with a 4-byte length into a ring of 16 KiB that its process
// callback empties completely in every cycle, and a send that finds the ring
// full spins until there is room, which is never if the server has stalled.
// The budget counts the bytes written, in batches bounded by a JACK frame
// time read after their last write (one batch per cycle that had writes); a
// batch is surely out of the ring once the frame time has moved on by
// SafeCycles periods from its bound. A send that would not fit is refused
// instead of made. The frame time is read every QuickRun messages or when
// room runs short, not at every message.
// Used by one thread; no allocation.
class JackQueueBudget
{
public:
    // RtMidi's ring holds 16383 bytes when empty.
    static constexpr std::size_t RtMidiQueueBytes = 16383;
    // The bytes RtMidi adds to every message: its length.
    static constexpr std::size_t MessageOverhead = 4;
    // The cycle of a write may have run RtMidi's callback already; the next
    // one takes the message, and a spare one covers a client running late.
    static constexpr std::uint32_t SafeCycles = 3;
    // Messages counted between two readings of the frame time.
    static constexpr int QuickRun = 16;
    // Batches kept apart; beyond that the oldest two merge.
    static constexpr std::size_t Batches = 8;

    explicit JackQueueBudget(std::size_t capacity = RtMidiQueueBytes) : m_capacity(capacity) {}

    // Counts a message of `size` bytes if it surely fits without a look at
    // the frame time; false when reserve() must decide.
    bool reserveQuick(std::size_t size) noexcept
    {
        const std::size_t needed = size + MessageOverhead;
        if (++m_quick >= QuickRun || m_open + m_counted + needed > m_capacity)
            return false;
        m_open += needed;
        return true;
    }
    // With the frame time of the server's current cycle: counts a message of
    // `size` bytes if it fits; false (and nothing counted) if it does not.
    bool reserve(std::uint32_t frameTime, std::uint32_t periodFrames, std::size_t size) noexcept;
    // Whether everything counted is surely out of the ring at `frameTime`.
    bool drained(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept;
    // Bytes that may still be in the ring at `frameTime`.
    std::size_t pending(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept;
    // The ring is empty (a new port).
    void clear() noexcept;

private:
    struct Batch
    {
        std::size_t bytes = 0;
        // A frame time read after the batch's latest write.
        std::uint32_t frame = 0;
    };
    // Bounds the bytes counted since the last reading by `frameTime` and
    // forgets the batches that are out of the ring by then.
    void look(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept;
    // Counts `bytes` written before a reading at `frameTime`.
    void add(std::size_t bytes, std::uint32_t frameTime) noexcept;
    Batch& batch(std::size_t i) noexcept { return m_batches[(m_first + i) % Batches]; }

    std::size_t m_capacity;
    // Counted since the frame time was last read.
    std::size_t m_open = 0;
    int m_quick = 0;
    // The batches, oldest first, one per reading that found something new
    // (merging keeps the later bound, which only makes the count more
    // cautious), and their total. Frame times wrap after 2^32 frames; the
    // differences used here are modular and stay small.
    Batch m_batches[Batches];
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    std::size_t m_counted = 0;
};
