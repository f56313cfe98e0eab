/*
 * The constructor and the writer side of the ring, plus `clear`; the reader side is the template
 * in the header.
 */
#include "JackMidiRing.h"

#include <algorithm>
#include <bit>
#include <cassert>

JackMidiRing::JackMidiRing(std::size_t capacity)
    : m_capacity(capacity), m_mask(capacity - 1), m_bytes(new unsigned char[capacity]),
      m_headers(new std::atomic<std::uint32_t>[capacity / HeaderBytes])
{
    // A power of two lets `& m_mask` turn a position into an offset: with capacity 1024 the mask
    // is 1023, and position 1030 lands at offset 6.
    assert(std::has_single_bit(capacity) && capacity >= HeaderBytes);
    for (std::size_t i = 0; i < capacity / HeaderBytes; ++i)
        m_headers[i].store(0, std::memory_order_relaxed);
}

bool JackMidiRing::write(const unsigned char* bytes, std::size_t size) noexcept
{
    // The record rounds the bytes up to 4: 3 bytes take 4 + 4 = 8, 5 bytes take 4 + 8 = 12.
    const std::size_t needed = recordBytes(size);
    // An empty message is refused, as is one that could never fit even in an empty ring.
    if (size == 0 || needed > m_capacity)
        return false;
    std::uint64_t position = m_reserve.load(std::memory_order_relaxed);
    do {
        // The reader's position is acquired: the room it freed is ours to
        // overwrite only after it has read it.
        const std::uint64_t read = m_read.load(std::memory_order_acquire);
        // A stale `position` may lie behind the reader; the exchange then
        // fails and the loop looks again.
        const std::uint64_t used = position > read ? position - read : 0;
        // The ring is full for this message; it is refused, not waited for.
        if (used + needed > m_capacity)
            return false;
    } while (!m_reserve.compare_exchange_weak(position, position + needed,
                                              std::memory_order_acq_rel,
                                              std::memory_order_relaxed));
    // Records are multiples of 4 from position 0, so `offset` is always on a header slot. With
    // capacity 16 and position 28, offset is 12 and the bytes start at (12 + 4) & 15 = 0.
    const std::size_t offset = static_cast<std::size_t>(position) & m_mask;
    const std::size_t start = (offset + HeaderBytes) & m_mask;
    // The bytes go up to the end of the buffer and the rest from its start; when they do not wrap,
    // the second copy moves nothing.
    const std::size_t first = std::min(size, m_capacity - start);
    std::memcpy(m_bytes.get() + start, bytes, first);
    std::memcpy(m_bytes.get(), bytes + first, size - first);
    // The release store publishes the copied bytes to the reader, which acquires the header and
    // sees `Complete` only after they are in.
    m_headers[offset / HeaderBytes].store(static_cast<std::uint32_t>(size) | Complete,
                                          std::memory_order_release);
    return true;
}

void JackMidiRing::clear() noexcept
{
    for (std::size_t i = 0; i < m_capacity / HeaderBytes; ++i)
        m_headers[i].store(0, std::memory_order_relaxed);
    // Moving `read` up to `reserve` empties the ring; the zeroed headers keep the reader from
    // taking old marks as new records.
    m_read.store(m_reserve.load(std::memory_order_relaxed), std::memory_order_release);
}
