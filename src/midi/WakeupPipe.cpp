#include "WakeupPipe.h"

#include "MidiLog.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

WakeupPipe::WakeupPipe(QObject* parent) : QObject(parent)
{
    m_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0) {
        // Out of descriptors: no notices then, though the queue still fills.
        qCWarning(lcMidi) << "Cannot create the MIDI input wake-up:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WakeupPipe::onReadable);
}

WakeupPipe::~WakeupPipe()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeupPipe::wake() noexcept
{
    if (m_fd < 0 || m_pending.exchange(true, std::memory_order_acq_rel))
        return;
    const std::uint64_t one = 1;
    // Cannot fail short of a counter overflow, which one pending wake rules out.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void WakeupPipe::onReadable()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_fd, &count, sizeof count);
    // Cleared before the signal: a wake() from now on writes again, so
    // nothing that arrives while the slots run goes unnoticed.
    m_pending.store(false, std::memory_order_release);
    emit woken();
}
