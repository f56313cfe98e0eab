/*
 * Counts the bytes that may still wait in a fixed-size ring. reserveQuick adds to m_open without a
 * frame time. reserve, pending and drained call look first: look moves m_open into a batch bounded
 * by the current frame time, then drops the batches the frame time has passed by SafeCycles
 * periods. Batches sit oldest first in a circular array of Batches slots, starting at m_first.
 */
#include "JackQueueBudget.h"

namespace {

bool isOut(std::uint32_t bound, std::uint32_t frameTime, std::uint32_t periodFrames)
{
    // The subtraction is modular, so wrap does no harm. With bound 0xFFFFFF00 and frameTime 0x100
    // the difference is 0x200 = 512. With a 512-frame period that is 512 < 1536, so the batch is
    // still counted.
    return std::uint32_t(frameTime - bound) >= JackQueueBudget::SafeCycles * periodFrames;
}

} // namespace

void JackQueueBudget::add(std::size_t bytes, std::uint32_t frameTime) noexcept
{
    m_counted += bytes;
    // Reserves made under the same reading join the newest batch and take no new slot.
    if (m_count > 0 && batch(m_count - 1).frame == frameTime) {
        batch(m_count - 1).bytes += bytes;
        return;
    }
    if (m_count == Batches) {
        // The oldest two become one, bounded by the later of them.
        Batch& second = batch(1);
        second.bytes += batch(0).bytes;
        // Slot 0 is now folded into slot 1, so the head moves past it. m_counted stays the same.
        m_first = (m_first + 1) % Batches;
        --m_count;
    }
    batch(m_count) = Batch{bytes, frameTime};
    ++m_count;
}

void JackQueueBudget::look(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    // After a reading, reserveQuick lets 15 messages through before the 16th asks for another
    // reading.
    m_quick = 0;
    if (m_open > 0) {
        // Quick reserves were written before this reading, so frameTime bounds them.
        add(m_open, frameTime);
        m_open = 0;
    }
    // Batches are stored oldest first, so the scan stops at the first one that may still be in the
    // ring.
    while (m_count > 0 && isOut(batch(0).frame, frameTime, periodFrames)) {
        m_counted -= batch(0).bytes;
        m_first = (m_first + 1) % Batches;
        --m_count;
    }
}

bool JackQueueBudget::reserve(std::uint32_t frameTime, std::uint32_t periodFrames,
                              std::size_t size) noexcept
{
    look(frameTime, periodFrames);
    // A 3-byte note-on counts as 7 bytes.
    const std::size_t needed = size + MessageOverhead;
    // A refusal adds nothing, but look has already folded m_open and dropped expired batches.
    if (m_counted + needed > m_capacity)
        return false;
    // Written right after this reading: in this cycle or, at a cycle's
    // edge, the next one, which the spare cycle covers.
    add(needed, frameTime);
    return true;
}

bool JackQueueBudget::drained(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    return pending(frameTime, periodFrames) == 0;
}

std::size_t JackQueueBudget::pending(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    look(frameTime, periodFrames);
    return m_counted;
}

void JackQueueBudget::clear() noexcept
{
    m_open = 0;
    m_quick = 0;
    m_first = 0;
    m_count = 0;
    // Old slot contents remain, but with m_count at 0 none of them is reached.
    m_counted = 0;
}
