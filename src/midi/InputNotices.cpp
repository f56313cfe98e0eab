/*
 * A ring of notice runs with one adding thread and one taking thread. add extends the latest run
 * when the kind repeats, starts a new run while a place is free, or else adds to a per-kind spill
 * counter. take empties runs oldest first, finishes every run but the latest, and hands out
 * spilled counts last.
 */
#include "InputNotices.h"

// At least two places are kept, because take never finishes the latest run and that run always
// holds one place.
InputNotices::InputNotices(std::size_t runs) : m_size(runs < 2 ? 2 : runs), m_runs(new Run[m_size]) {}

void InputNotices::add(Kind kind, int count) noexcept
{
    if (count <= 0)
        return;
    const std::uint64_t started = m_started.load(std::memory_order_relaxed);
    if (started > 0) {
        Run& latest = m_runs[(started - 1) % m_size];
        if (latest.kind == kind) {
            latest.count.fetch_add(count, std::memory_order_release);
            return;
        }
    }
    // When every place holds an unfinished run, the notices are counted in the spill counter, so
    // none are lost.
    if (started - m_finished.load(std::memory_order_acquire) >= m_size) {
        m_spilled[std::size_t(kind)].fetch_add(count, std::memory_order_release);
        return;
    }
    Run& run = m_runs[started % m_size];
    run.kind = kind;
    run.count.store(count, std::memory_order_relaxed);
    m_started.store(started + 1, std::memory_order_release);
}

bool InputNotices::take(Kind& kind, int& count) noexcept
{
    for (;;) {
        const std::uint64_t finished = m_finished.load(std::memory_order_relaxed);
        const std::uint64_t started = m_started.load(std::memory_order_acquire);
        if (finished == started)
            break;
        Run& run = m_runs[finished % m_size];
        const int n = run.count.exchange(0, std::memory_order_acq_rel);
        const Kind k = run.kind;
        // Only runs older than the latest are finished, since add may still be adding to the
        // latest one.
        if (finished + 1 < started)
            m_finished.store(finished + 1, std::memory_order_release); // no more adds to it
        else if (n == 0)
            break; // the latest run, emptied before: it stays for the next adds
        if (n > 0) {
            kind = k;
            count = n;
            return true;
        }
    }
    for (const Kind k : {Kind::Data, Kind::Overflow}) {
        if (const int n = m_spilled[std::size_t(k)].exchange(0, std::memory_order_acq_rel); n > 0) {
            kind = k;
            count = n;
            return true;
        }
    }
    return false;
}
