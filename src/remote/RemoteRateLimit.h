#pragma once

#include <QtGlobal>

// How many messages one page may send: a bucket of `burst` messages that
// refills at `perSecond`. Time comes from the caller (milliseconds of any
// steady clock), so the rule is tested without waiting.
class RemoteRateLimit
{
public:
    RemoteRateLimit(int perSecond, int burst);

    // Takes one message at `nowMs`; false when the bucket is empty.
    bool take(qint64 nowMs);

private:
    double m_perMs;
    double m_burst;
    double m_level;
    qint64 m_last = -1;
};
