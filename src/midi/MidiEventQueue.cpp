/*
 * A single-producer, single-consumer ring of fixed entries, with a second ring of free buffer
 * indexes for system-exclusive pieces. Four rising counters, each written by one side only, carry
 * all the synchronisation, and their differences give the fill levels. The filler takes a free
 * buffer and publishes an entry. The emptier copies the entry, returns the buffer and then frees
 * the slot.
 */
#include "MidiEventQueue.h"

#include <algorithm>
#include <cstring>

// Buffers exist only when both size and count are non-zero; for example, size 256 with count 0
// keeps both at 0. At least one entry is allocated, and with capacity 0 every put fails before the
// modulo is reached.
MidiEventQueue::MidiEventQueue(std::uint16_t capacity, std::uint16_t sysexBufferSize,
                               std::uint16_t sysexBufferCount)
    : m_capacity(capacity), m_bufferSize(sysexBufferCount > 0 ? sysexBufferSize : 0),
      m_bufferCount(sysexBufferSize > 0 ? sysexBufferCount : 0),
      m_entries(new QueuedMidiEvent[std::max<std::size_t>(capacity, 1)])
{
    if (m_bufferCount == 0)
        return;
    m_buffers.reset(new unsigned char[std::size_t(m_bufferSize) * m_bufferCount]);
    m_free.reset(new std::uint16_t[m_bufferCount]);
    for (std::uint16_t i = 0; i < m_bufferCount; ++i)
        m_free[i] = i;
    // Starting the given count at the buffer count marks every buffer free.
    m_freeGiven.store(m_bufferCount, std::memory_order_relaxed);
}

std::uint16_t MidiEventQueue::count() const noexcept
{
    // taken is read first. put only grows and never trails taken, so the difference stays
    // non-negative.
    const std::uint64_t taken = m_taken.load(std::memory_order_acquire);
    return static_cast<std::uint16_t>(m_put.load(std::memory_order_acquire) - taken);
}

bool MidiEventQueue::putShort(std::uint32_t timeStamp, std::uint32_t message) noexcept
{
    const std::uint64_t put = m_put.load(std::memory_order_relaxed);
    if (put - m_taken.load(std::memory_order_acquire) >= m_capacity)
        return false;
    m_entries[put % m_capacity] = QueuedMidiEvent{timeStamp, message, 0, 0};
    m_put.store(put + 1, std::memory_order_release);
    return true;
}

MidiEventQueue::PutResult MidiEventQueue::putSysex(std::uint32_t timeStamp,
                                                   const unsigned char* bytes,
                                                   std::size_t size) noexcept
{
    PutResult result;
    if (m_bufferCount == 0)
        return result;
    // Each piece takes one entry and one buffer: 600 bytes with 256-byte buffers make pieces of
    // 256, 256 and 88.
    for (std::size_t offset = 0; offset < size; offset += m_bufferSize) {
        const std::size_t length = std::min<std::size_t>(m_bufferSize, size - offset);
        const std::uint64_t put = m_put.load(std::memory_order_relaxed);
        const std::uint64_t freeTaken = m_freeTaken.load(std::memory_order_relaxed);
        if (put - m_taken.load(std::memory_order_acquire) >= m_capacity ||
            m_freeGiven.load(std::memory_order_acquire) == freeTaken) {
            ++result.lost;
            continue;
        }
        const std::uint16_t buffer = m_free[freeTaken % m_bufferCount];
        m_freeTaken.store(freeTaken + 1, std::memory_order_release);
        std::memcpy(&m_buffers[std::size_t(buffer) * m_bufferSize], bytes + offset, length);
        // sysexBuffer holds the index plus one, so that 0 marks a short message.
        m_entries[put % m_capacity] = QueuedMidiEvent{timeStamp, 0, std::uint16_t(buffer + 1),
                                                      static_cast<std::uint16_t>(length)};
        // The release store publishes the entry and the buffer contents to take().
        m_put.store(put + 1, std::memory_order_release);
        ++result.queued;
    }
    return result;
}

bool MidiEventQueue::take(QueuedMidiEvent& event, QByteArray* sysex)
{
    const std::uint64_t taken = m_taken.load(std::memory_order_relaxed);
    if (m_put.load(std::memory_order_acquire) == taken)
        return false;
    event = m_entries[taken % m_capacity];
    if (event.sysexBuffer != 0) {
        const std::size_t buffer = event.sysexBuffer - 1u;
        if (sysex)
            *sysex = QByteArray(reinterpret_cast<const char*>(&m_buffers[buffer * m_bufferSize]),
                                event.sysexLength);
        // The buffer goes back to the port.
        const std::uint64_t given = m_freeGiven.load(std::memory_order_relaxed);
        m_free[given % m_bufferCount] = static_cast<std::uint16_t>(buffer);
        m_freeGiven.store(given + 1, std::memory_order_release);
    } else if (sysex) {
        sysex->clear();
    }
    // The slot is released only after the entry was copied, so the filler cannot overwrite it
    // while it is being read.
    m_taken.store(taken + 1, std::memory_order_release);
    return true;
}
