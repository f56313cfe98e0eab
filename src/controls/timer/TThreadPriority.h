#pragma once

// The priority a timer asks for its worker thread, lowest first.
enum class TThreadPriority {
    Idle,
    Lowest,
    Lower,
    Normal,
    Higher,
    Highest,
    TimeCritical,
};
