#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// What TMidiInput has to tell the GUI thread, in the order it happened: runs
// of data notices (an entry was queued) and overflow notices (an event was
// lost). The stack's thread adds without locking, waiting or allocating; the
// GUI thread takes the runs oldest first. One thread adds, one thread takes.
//
// A run is only started when the kind changes, so `runs` places hold that
// many changes between two takes; beyond that the notices are still all
// counted, and handed out after the runs.
class InputNotices
{
public:
    enum class Kind : std::uint8_t { Data, Overflow };

    explicit InputNotices(std::size_t runs);
    InputNotices(const InputNotices&) = delete;
    InputNotices& operator=(const InputNotices&) = delete;

    // Adding side: `count` notices of `kind` after everything added before.
    void add(Kind kind, int count) noexcept;

    // Taking side: the oldest notices not taken yet, as `count` of `kind`;
    // false when there are none.
    bool take(Kind& kind, int& count) noexcept;

private:
    struct Run
    {
        Kind kind = Kind::Data;
        std::atomic<int> count{0};
    };

    const std::size_t m_size;
    std::unique_ptr<Run[]> m_runs;
    // Runs started (by the adding side) and finished (by the taking side);
    // the adding side only ever adds to the latest run, which the taking side
    // empties but never finishes.
    alignas(64) std::atomic<std::uint64_t> m_started{0};
    alignas(64) std::atomic<std::uint64_t> m_finished{0};
    // Notices that found every place taken, by kind.
    alignas(64) std::atomic<int> m_spilled[2]{};
};
