/*
 * A bucket that refills at the elapsed milliseconds times the rate, capped at burst; each take
 * spends one whole message or refuses. A clock that steps backwards neither refills it nor moves
 * m_last.
 */
#include "RemoteRateLimit.h"

#include <algorithm>

RemoteRateLimit::RemoteRateLimit(int perSecond, int burst)
    : m_perMs(perSecond / 1000.0), m_burst(burst), m_level(burst)
{
}

bool RemoteRateLimit::take(qint64 nowMs)
{
    if (m_last >= 0 && nowMs > m_last)
        m_level = std::min(m_burst, m_level + double(nowMs - m_last) * m_perMs);
    if (m_last < 0 || nowMs > m_last)
        m_last = nowMs;
    if (m_level < 1.0)
        return false;
    m_level -= 1.0;
    return true;
}
