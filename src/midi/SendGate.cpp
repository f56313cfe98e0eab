#include "SendGate.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether this process may use the expedited private membarrier; asked and
// registered once.
bool membarrierReady()
{
    static const bool ready = [] {
        const long commands = ::syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
            return false;
        return ::syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    }();
    return ready;
}

} // namespace

SendGate::SendGate() : m_closerPays(membarrierReady()) {}

void SendGate::shut() noexcept
{
    m_limit.store(0, std::memory_order_relaxed);
    if (!m_closerPays || ::syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
        std::atomic_thread_fence(std::memory_order_seq_cst);
    // A send that got in before is over in microseconds.
    for (const Busy& busy : m_busy) {
        while (busy.flag.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
}
