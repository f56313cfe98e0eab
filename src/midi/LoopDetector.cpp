#include "LoopDetector.h"

std::uint64_t LoopDetector::key(const unsigned char* bytes, std::size_t size) noexcept
{
    // FNV-1a over the bytes, with the length.
    std::uint64_t h = 1469598103934665603ull ^ size;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

void LoopDetector::passed(std::uint64_t key, std::int64_t now) noexcept
{
    m_sent[m_next] = {key, now, false};
    m_next = (m_next + 1) % m_sent.size();
}

bool LoopDetector::isEcho(std::uint64_t key, std::int64_t now) noexcept
{
    // Each message passed answers for one echo only.
    for (Sent& s : m_sent) {
        if (!s.used && s.key == key && now - s.at >= 0 && now - s.at <= EchoWindowUs) {
            s.used = true;
            return true;
        }
    }
    return false;
}

bool LoopDetector::admit(std::uint64_t key, std::int64_t now) noexcept
{
    if (m_looping && now - m_lastEcho > QuietToEndUs) {
        m_looping = false;
        m_echoes = 0;
    }
    if (!isEcho(key, now)) {
        // A storm is echoes in a row; a fresh message breaks the count.
        if (!m_looping)
            m_echoes = 0;
        return true;
    }
    m_lastEcho = now;
    if (!m_looping && ++m_echoes >= EchoesForLoop) {
        m_looping = true;
        ++m_loopsFound;
    }
    return !m_looping;
}
