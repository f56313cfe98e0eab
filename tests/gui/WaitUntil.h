#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Polls `done` every 50 ms until it holds or `timeoutMs` has passed; whether
// it held. For what another process does (the console under test, a JACK
// client), so nothing here runs an event loop.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}
