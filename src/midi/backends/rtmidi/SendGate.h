#pragma once

#include <atomic>
#include <cstddef>

// Lets the one sending thread (the GUI thread) use what a send needs without
// a lock, while other threads (the stack's, libjack's) can stop the sends
// and know when no send is under way any more, before they change or free
// what a send uses.
//
// A send marks itself busy and then reads the limit; a closer sets the
// limit to 0 and then reads the busy mark, so at least one of them sees the
// other. That needs a full barrier between the write and the read on both
// sides; on the sender's side it is paid by the closer instead, through the
// kernel's membarrier (every thread of the process runs one), so a send
// costs two plain stores and a load. Where the kernel has no membarrier the
// sender pays an ordinary fence.
class SendGate
{
public:
    SendGate();

    // The sending thread: true when a message of `size` bytes may go; then
    // leave() must follow.
    bool enter(std::size_t size) noexcept
    {
        m_busy.store(true, std::memory_order_relaxed);
        senderFence();
        if (size <= m_limit.load(std::memory_order_acquire))
            return true;
        leave();
        return false;
    }
    void leave() noexcept { m_busy.store(false, std::memory_order_release); }
    std::size_t limit() const noexcept { return m_limit.load(std::memory_order_acquire); }

    // Other threads. shut() returns once no send is under way; drop() only
    // stops the next ones (for libjack's threads, which must not wait).
    void shut() noexcept;
    void drop() noexcept { m_limit.store(0, std::memory_order_release); }
    // Everything a send uses is in place: sends up to `limit` bytes go.
    void open(std::size_t limit) noexcept { m_limit.store(limit, std::memory_order_release); }

private:
    void senderFence() const noexcept
    {
        if (m_closerPays)
            std::atomic_signal_fence(std::memory_order_seq_cst);
        else
            std::atomic_thread_fence(std::memory_order_seq_cst);
    }

    const bool m_closerPays;
    std::atomic<bool> m_busy{false};
    std::atomic<std::size_t> m_limit{0};
};
