#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns the bytes of a MIDI stream, in packets of any size, into whole
// messages: running status is expanded (every channel message leaves with
// its status byte), a system-exclusive message is gathered from F0 to F7
// across packets, and real-time bytes (clock, start, stop, active sensing,
// reset) leave at once, also from inside a system-exclusive message. Data
// bytes without a status, an unfinished message cut by another status,
// undefined status bytes and a system-exclusive message longer than the
// capacity are dropped: what leaves is always well formed.
//
// The buffer is made once, by the constructor: feeding never allocates.
class MidiStreamAssembler
{
public:
    explicit MidiStreamAssembler(std::size_t sysexCapacity);

    // Calls out(bytes, size) for each whole message, in stream order.
    template<typename Out>
    void feed(const unsigned char* bytes, std::size_t size, Out&& out);
    // Forgets any partial message and the running status.
    void reset() noexcept;
    // System-exclusive messages dropped for their length so far.
    std::size_t oversizedSysex() const noexcept { return m_oversized; }

    // Data bytes that follow a channel or system common status, -1 for
    // system-exclusive and undefined bytes.
    static int dataLength(unsigned char status) noexcept;

private:
    std::vector<unsigned char> m_sysex;
    std::size_t m_sysexSize = 0;
    bool m_inSysex = false;
    bool m_sysexTooLong = false;
    unsigned char m_message[3] = {0, 0, 0};
    int m_have = 0;  // data bytes gathered for m_message
    int m_need = -1; // data bytes m_message[0] takes; -1: no status
    bool m_running = false;
    std::size_t m_oversized = 0;
};

template<typename Out>
void MidiStreamAssembler::feed(const unsigned char* bytes, std::size_t size, Out&& out)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = bytes[i];
        if (b >= 0xF8) {
            // Real time: F9 and FD are undefined.
            if (b != 0xF9 && b != 0xFD)
                out(&b, std::size_t(1));
            continue;
        }
        if (b == 0xF7) {
            if (m_inSysex) {
                m_inSysex = false;
                if (m_sysexTooLong) {
                    ++m_oversized;
                } else if (m_sysexSize < m_sysex.size()) {
                    m_sysex[m_sysexSize++] = b;
                    out(m_sysex.data(), m_sysexSize);
                } else {
                    ++m_oversized;
                }
            }
            m_need = -1;
            m_running = false;
            continue;
        }
        if (b & 0x80) {
            // Any other status ends an unfinished system-exclusive message
            // (dropped) and an unfinished short one.
            m_inSysex = false;
            m_have = 0;
            if (b == 0xF0) {
                m_inSysex = true;
                m_sysexTooLong = m_sysex.empty();
                m_sysexSize = 0;
                if (!m_sysexTooLong)
                    m_sysex[m_sysexSize++] = b;
                m_need = -1;
                m_running = false;
                continue;
            }
            const int need = dataLength(b);
            m_running = b < 0xF0 && need > 0;
            if (need < 0) {
                m_need = -1;
                continue;
            }
            if (need == 0) {
                // Tune request.
                out(&b, std::size_t(1));
                m_need = -1;
                continue;
            }
            m_message[0] = b;
            m_need = need;
            continue;
        }
        if (m_inSysex) {
            if (m_sysexSize + 1 < m_sysex.size())
                m_sysex[m_sysexSize++] = b;
            else
                m_sysexTooLong = true;
            continue;
        }
        if (m_need < 0)
            continue;
        m_message[1 + m_have++] = b;
        if (m_have == m_need) {
            out(static_cast<const unsigned char*>(m_message), std::size_t(1 + m_need));
            m_have = 0;
            if (!m_running)
                m_need = -1;
        }
    }
}
