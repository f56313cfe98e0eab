#include "JackQueueBudget.h"

namespace {

bool isOut(std::uint32_t bound, std::uint32_t frameTime, std::uint32_t periodFrames)
{
    return std::uint32_t(frameTime - bound) >= JackQueueBudget::SafeCycles * periodFrames;
}

} // namespace

void JackQueueBudget::look(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    m_quick = 0;
    if (m_open > 0) {
        if (m_newest.bytes > 0 && m_newest.frame != frameTime) {
            m_older.bytes += m_newest.bytes;
            m_older.frame = m_newest.frame;
            m_newest = {};
        }
        m_newest.bytes += m_open;
        m_newest.frame = frameTime;
        m_open = 0;
    }
    if (m_older.bytes > 0 && isOut(m_older.frame, frameTime, periodFrames))
        m_older = {};
    if (m_newest.bytes > 0 && isOut(m_newest.frame, frameTime, periodFrames)) {
        m_newest = {};
        m_older = {};
    }
}

bool JackQueueBudget::reserve(std::uint32_t frameTime, std::uint32_t periodFrames,
                              std::size_t size) noexcept
{
    look(frameTime, periodFrames);
    const std::size_t needed = size + MessageOverhead;
    if (m_newest.bytes + m_older.bytes + needed > m_capacity)
        return false;
    // Written right after this reading: in this cycle or, at a cycle's
    // edge, the next one, which the spare cycle covers.
    if (m_newest.bytes > 0 && m_newest.frame != frameTime) {
        m_older.bytes += m_newest.bytes;
        m_older.frame = m_newest.frame;
        m_newest = {};
    }
    m_newest.bytes += needed;
    m_newest.frame = frameTime;
    return true;
}

bool JackQueueBudget::drained(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    return pending(frameTime, periodFrames) == 0;
}

std::size_t JackQueueBudget::pending(std::uint32_t frameTime, std::uint32_t periodFrames) noexcept
{
    look(frameTime, periodFrames);
    return m_newest.bytes + m_older.bytes;
}

void JackQueueBudget::clear() noexcept
{
    m_open = 0;
    m_quick = 0;
    m_newest = {};
    m_older = {};
}
