#pragma once

#include "TThreadPriority.h"

#include <QString>

// What the system gave the calling thread for the priority it asked for.
struct ThreadPriorityOutcome
{
    // True when the thread runs at the priority asked for.
    bool granted = true;
    // When not granted: why, and the priority the thread runs at instead.
    QString detail;
};

// Gives the calling thread the priority asked for, or the best the system
// allows when it refuses. Time-critical is the lowest real-time priority:
// enough to wake ahead of every normal thread, and below audio servers.
// Without the right to real-time scheduling the thread takes the lowest nice
// value it may. Never fails.
ThreadPriorityOutcome requestCurrentThreadPriority(TThreadPriority priority);
