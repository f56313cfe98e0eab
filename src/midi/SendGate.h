#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Lets the sending threads (the GUI thread, the thru on the input's thread
// and the song player's thread) use what a send needs without a lock, while other threads (the
// stack's, libjack's) can stop the sends and know when no send is under way
// any more, before they change or free what a send uses.
//
// Each sending thread has a busy mark of its own. A send marks itself busy
// and then reads the limit; a closer sets the limit to 0 and then reads every
// busy mark, so at least one of them sees the other. That needs a full
// barrier between the write and the read on both sides; on the senders' side
// it is paid by the closer instead, through the kernel's membarrier (every
// thread of the process runs one), so a send costs two plain stores and a
// load. Where the kernel has no membarrier the sender pays an ordinary fence.
class SendGate
{
public:
    // Sending threads the gate tells apart; each passes its own number.
    static constexpr int Senders = 3;
    static constexpr int GuiSender = 0;
    static constexpr int ThruSender = 1;
    static constexpr int PlayerSender = 2;

    SendGate();

    // A sending thread: true when a message of `size` bytes may go; then
    // leave(sender) must follow. Two threads never use the same `sender`.
    bool enter(std::size_t size, int sender = GuiSender) noexcept
    {
        std::atomic<bool>& busy = m_busy[static_cast<std::size_t>(sender)].flag;
        busy.store(true, std::memory_order_relaxed);
        senderFence();
        if (size <= m_limit.load(std::memory_order_acquire))
            return true;
        leave(sender);
        return false;
    }
    void leave(int sender = GuiSender) noexcept
    {
        m_busy[static_cast<std::size_t>(sender)].flag.store(false, std::memory_order_release);
    }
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

    // One cache line each: the senders do not slow each other down.
    struct alignas(64) Busy
    {
        std::atomic<bool> flag{false};
    };

    const bool m_closerPays;
    std::array<Busy, Senders> m_busy{};
    std::atomic<std::size_t> m_limit{0};
};
