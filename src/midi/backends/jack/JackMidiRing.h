#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Complete MIDI messages on their way from the console's sending threads to
// JACK's process callback. Several threads write, one reads; neither side
// locks, waits or allocates. Its free space is exact: a message fits when its
// record fits in what the reader has already taken, and one that does not fit
// is refused at once.
//
// A record is a 4-byte header (the length, marked once the bytes are in) and
// the bytes rounded up to 4; the headers live in an array of their own, so
// the bytes stay plain memory. A writer takes its place by moving the reserve
// position on with a compare-and-swap, copies, then marks its header; the
// reader stops at the first record that is not marked yet (a writer still
// copying) and takes it in its next cycle. Positions count bytes since the
// start and never wrap in practice (64 bits).
class JackMidiRing
{
public:
    static constexpr std::size_t HeaderBytes = 4;

    // `capacity`: bytes, a power of two (positions become offsets by a mask).
    explicit JackMidiRing(std::size_t capacity);
    JackMidiRing(const JackMidiRing&) = delete;
    JackMidiRing& operator=(const JackMidiRing&) = delete;

    std::size_t capacity() const noexcept { return m_capacity; }
    // Room a message of `size` bytes takes.
    static constexpr std::size_t recordBytes(std::size_t size) noexcept
    {
        return HeaderBytes + ((size + 3) & ~std::size_t{3});
    }
    // The longest message that fits in an empty ring.
    std::size_t maxMessageSize() const noexcept { return m_capacity - HeaderBytes; }

    // Writers (any thread): false when the message does not fit now.
    bool write(const unsigned char* bytes, std::size_t size) noexcept;
    // Where the next record will start: everything written so far lies
    // before it.
    std::uint64_t writePosition() const noexcept
    {
        return m_reserve.load(std::memory_order_acquire);
    }

    // The reader (one thread at a time): where the oldest record not taken
    // starts.
    std::uint64_t readPosition() const noexcept { return m_read.load(std::memory_order_acquire); }
    // Hands the complete records that start before `limit`, oldest first, to
    // `take(first, firstSize, second, secondSize)` (the bytes of one message,
    // in two pieces where they wrap round the end) until it returns false;
    // the number of messages taken.
    template <typename Take> std::size_t read(std::uint64_t limit, Take&& take) noexcept;

    // Forgets everything; only while nobody writes or reads.
    void clear() noexcept;

private:
    static constexpr std::uint32_t Complete = 0x80000000u;

    std::size_t m_capacity;
    std::size_t m_mask;
    std::unique_ptr<unsigned char[]> m_bytes;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_headers;
    alignas(64) std::atomic<std::uint64_t> m_reserve{0};
    alignas(64) std::atomic<std::uint64_t> m_read{0};
};

template <typename Take> std::size_t JackMidiRing::read(std::uint64_t limit, Take&& take) noexcept
{
    std::uint64_t position = m_read.load(std::memory_order_relaxed);
    std::size_t taken = 0;
    while (position < limit) {
        const std::size_t offset = static_cast<std::size_t>(position) & m_mask;
        std::atomic<std::uint32_t>& header = m_headers[offset / HeaderBytes];
        const std::uint32_t mark = header.load(std::memory_order_acquire);
        if ((mark & Complete) == 0)
            break;
        const std::size_t size = mark & ~Complete;
        const std::size_t start = (offset + HeaderBytes) & m_mask;
        const std::size_t first = size < m_capacity - start ? size : m_capacity - start;
        if (!take(m_bytes.get() + start, first, m_bytes.get(), size - first))
            break;
        header.store(0, std::memory_order_relaxed);
        position += recordBytes(size);
        // Writers may use the room from here on.
        m_read.store(position, std::memory_order_release);
        ++taken;
    }
    return taken;
}
