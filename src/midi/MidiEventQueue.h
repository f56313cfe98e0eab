#pragma once

#include "QueuedMidiEvent.h"

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The input queue of TMidiInput: a fixed number of entries filled by the MIDI
// stack's thread and emptied on the GUI thread, with a fixed set of receive
// buffers for system-exclusive data. Nothing is allocated, locked or waited
// for on the filling side; a put into a full queue fails and the entry is
// lost. One thread fills, one thread empties.
class MidiEventQueue
{
public:
    MidiEventQueue(std::uint16_t capacity, std::uint16_t sysexBufferSize,
                   std::uint16_t sysexBufferCount);
    MidiEventQueue(const MidiEventQueue&) = delete;
    MidiEventQueue& operator=(const MidiEventQueue&) = delete;

    // Filling side. False when the queue was full and the entry is lost.
    bool putShort(std::uint32_t timeStamp, std::uint32_t message) noexcept;

    // A system-exclusive message goes into as many receive buffers as it
    // needs, one entry each, as the buffers of the port are filled in turn.
    // Pieces that find no entry or no free buffer are lost.
    struct PutResult
    {
        int queued = 0;
        int lost = 0;
    };
    PutResult putSysex(std::uint32_t timeStamp, const unsigned char* bytes,
                       std::size_t size) noexcept;

    // Emptying side: the oldest entry, false when there is none. A
    // system-exclusive entry's bytes go to `sysex` (when given) and its
    // buffer is free again.
    bool take(QueuedMidiEvent& event, QByteArray* sysex);

    std::uint16_t capacity() const { return m_capacity; }
    std::uint16_t count() const noexcept;
    bool hasSysexBuffers() const { return m_bufferCount > 0; }

private:
    const std::uint16_t m_capacity;
    const std::uint16_t m_bufferSize;
    const std::uint16_t m_bufferCount;
    std::unique_ptr<QueuedMidiEvent[]> m_entries;
    std::unique_ptr<unsigned char[]> m_buffers;
    // Indexes of free buffers; filled on the emptying side, taken on the
    // filling side.
    std::unique_ptr<std::uint16_t[]> m_free;
    // Running counts: entries put and taken, free buffers given and taken.
    // Their differences are the fill levels.
    alignas(64) std::atomic<std::uint64_t> m_put{0};
    alignas(64) std::atomic<std::uint64_t> m_taken{0};
    alignas(64) std::atomic<std::uint64_t> m_freeGiven{0};
    alignas(64) std::atomic<std::uint64_t> m_freeTaken{0};
};
