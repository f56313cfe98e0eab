/*
 * Parses the bytes of a Standard MIDI File into a Song, or returns nullopt with a reason in error.
 * It checks the header, then walks each MTrk chunk, collecting channel messages, complete
 * system-exclusive messages, tempo changes and an end marker per track as tick events. These are
 * stable-sorted by tick, track and file order, and their ticks become microseconds through tempo
 * segments. ByteReader keeps every read inside its bounds: a read past the end yields 0 and clears
 * ok, and the callers check ok before trusting what they read.
 */
#include "SongReader.h"

#include <algorithm>
#include <cstring>

namespace {

// This tempo holds until the first tempo event; it is 120 quarter notes per minute.
constexpr std::uint32_t DefaultTempo = 500000; // microseconds per quarter note

struct ByteReader
{
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;

    std::size_t left() const { return std::size_t(end - p); }
    // Once the end is reached every further read returns 0 and ok stays false.
    unsigned char byte()
    {
        if (p == end) {
            ok = false;
            return 0;
        }
        return *p++;
    }
    // Reads a big-endian value: the bytes 00 00 01 E0 give 480.
    std::uint32_t be(int bytes)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // A variable-length quantity: at most four bytes.
    std::uint32_t vlq(bool& tooLong)
    {
        // Each byte adds 7 bits, and a set high bit means more follow: 81 48 gives (1 << 7) | 0x48
        // = 200. A fourth byte with its high bit still set sets tooLong.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        tooLong = true;
        return 0;
    }
};

// An event before the tempo map is applied.
struct TickEvent
{
    // The tick is absolute within its track; order is a counter over the whole file that keeps
    // ties in file order; tempo events and end markers carry empty bytes.
    std::uint64_t tick;
    int track;
    std::size_t order;
    bool tempo;
    std::uint32_t usPerQuarter;
    std::vector<unsigned char> bytes;
};

int channelDataLength(unsigned char status)
{
    const int kind = status & 0xF0;
    // Program change and channel pressure take one data byte; every other channel message takes
    // two.
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

bool wellFormedSysex(const std::vector<unsigned char>& m)
{
    if (m.size() < 2 || m.front() != 0xF0 || m.back() != 0xF7)
        return false;
    // Every byte between F0 and F7 must be a data byte below 0x80.
    return std::all_of(m.begin() + 1, m.end() - 1, [](unsigned char b) { return b < 0x80; });
}

} // namespace

std::optional<Song> SongReader::read(const unsigned char* data, std::size_t size, std::string& error)
{
    const std::string truncated = "The MIDI file is cut short";
    const std::string corrupt = "The MIDI file is damaged";
    ByteReader file{data, data + size};
    // Fourteen bytes is the smallest header: 8 bytes of chunk id and length and 6 bytes of fields.
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
        error = "This is not a MIDI file";
        return std::nullopt;
    }
    file.p += 4;
    const std::uint32_t headerLength = file.be(4);
    // A header longer than 6 bytes is accepted, and its extra bytes are skipped through headerEnd.
    if (headerLength < 6 || headerLength > file.left()) {
        error = headerLength < 6 ? corrupt : truncated;
        return std::nullopt;
    }
    const unsigned char* headerEnd = file.p + headerLength;
    Song song;
    song.format = int(file.be(2));
    const int declaredTracks = int(file.be(2));
    const std::uint16_t division = std::uint16_t(file.be(2));
    file.p = headerEnd;
    if (song.format != 0 && song.format != 1) {
        error = "MIDI files of format " + std::to_string(song.format) + " cannot be played";
        return std::nullopt;
    }
    // With the high bit set the division is SMPTE timing, and its low byte, the ticks per frame,
    // must not be zero; both forms are used as divisors later.
    if (division == 0 || (division & 0x8000 && (division & 0xFF) == 0)) {
        error = corrupt;
        return std::nullopt;
    }
    // Format 0 must declare exactly one track, and the track count is capped at MaxTracks.
    if (declaredTracks == 0 || declaredTracks > MaxTracks || (song.format == 0 && declaredTracks != 1)) {
        error = corrupt;
        return std::nullopt;
    }

    std::vector<TickEvent> events;
    std::size_t order = 0;
    int track = 0;
    // Only MTrk chunks count toward declaredTracks; an unknown chunk is skipped by continue before
    // track is incremented.
    while (track < declaredTracks) {
        // Eight bytes are needed for the chunk id and length.
        if (file.left() < 8) {
            error = truncated;
            return std::nullopt;
        }
        const bool isTrack = std::memcmp(file.p, "MTrk", 4) == 0;
        file.p += 4;
        const std::uint32_t length = file.be(4);
        if (length > file.left()) {
            error = truncated;
            return std::nullopt;
        }
        // The track's reader ends at its chunk, so a damaged track cannot read into the next
        // chunk.
        ByteReader t{file.p, file.p + length};
        file.p += length;
        if (!isTrack)
            continue; // an unknown chunk is skipped
        std::uint64_t tick = 0;
        unsigned char running = 0;
        std::vector<unsigned char> pendingSysex;
        bool ended = false;
        while (!ended && t.ok) {
            if (t.left() == 0) {
                // No end-of-track: the track stops where its chunk does.
                break;
            }
            bool tooLong = false;
            // Deltas add up in 64 bits, so many large deltas cannot wrap the tick.
            tick += t.vlq(tooLong);
            if (tooLong) {
                error = corrupt;
                return std::nullopt;
            }
            unsigned char status = t.byte();
            // A track that ends right after a delta leaves t.ok false, which is reported as
            // truncated after the loop.
            if (!t.ok)
                break;
            if (status < 0x80) {
                if (running == 0) {
                    error = corrupt;
                    return std::nullopt;
                }
                // Stepping back lets the byte be read again as the first data byte of a message
                // with the last status.
                --t.p; // the byte is data under running status
                status = running;
            }
            if (status < 0xF0) {
                running = status;
                std::vector<unsigned char> m{status};
                for (int i = 0; i < channelDataLength(status); ++i) {
                    const unsigned char d = t.byte();
                    // A status byte where data belongs is damage; a read past the end, which gives
                    // 0 with ok false, is left for the truncated check after the loop.
                    if (d >= 0x80 && t.ok) {
                        error = corrupt;
                        return std::nullopt;
                    }
                    m.push_back(d);
                }
                if (t.ok)
                    events.push_back({tick, track, order++, false, 0, std::move(m)});
            } else if (status == 0xFF) {
                // Meta and system-exclusive events cancel running status, so data bytes after them
                // are refused.
                running = 0;
                const unsigned char type = t.byte();
                const std::uint32_t len = t.vlq(tooLong);
                if (tooLong || !t.ok || len > t.left()) {
                    error = tooLong ? corrupt : truncated;
                    return std::nullopt;
                }
                // A set tempo carries 3 bytes of microseconds per quarter note; a tempo of zero is
                // skipped and the previous one stays in force.
                if (type == 0x51 && len == 3) {
                    ByteReader v{t.p, t.p + 3};
                    const std::uint32_t tempo = v.be(3);
                    if (tempo > 0)
                        events.push_back({tick, track, order++, true, tempo, {}});
                } else if (type == 0x2F) {
                    // End of track stops the walk, and any bytes left in the chunk are ignored.
                    ended = true;
                }
                // The payload length was checked against what is left before this skip.
                t.p += len;
            } else if (status == 0xF0 || status == 0xF7) {
                running = 0;
                const std::uint32_t len = t.vlq(tooLong);
                if (tooLong || !t.ok || len > t.left()) {
                    error = tooLong ? corrupt : truncated;
                    return std::nullopt;
                }
                // F0 starts a new message and drops any unfinished one; an F7 packet is appended
                // only when a message is pending, otherwise it is dropped.
                if (status == 0xF0) {
                    pendingSysex.assign({0xF0});
                    pendingSysex.insert(pendingSysex.end(), t.p, t.p + len);
                } else if (!pendingSysex.empty()) {
                    // A continuation packet of a system-exclusive message.
                    pendingSysex.insert(pendingSysex.end(), t.p, t.p + len);
                }
                t.p += len;
                // A message is complete once its collected bytes end in F7, and it is kept only
                // when it is well formed.
                if (!pendingSysex.empty() && pendingSysex.back() == 0xF7) {
                    if (wellFormedSysex(pendingSysex))
                        events.push_back({tick, track, order++, false, 0, pendingSysex});
                    pendingSysex.clear();
                }
            } else {
                // System common and real-time bytes have no place in a file.
                error = corrupt;
                return std::nullopt;
            }
            // The event count is checked after each event, so a huge file stops as soon as it
            // passes MaxEvents.
            if (events.size() > MaxEvents) {
                error = "The MIDI file has too many events";
                return std::nullopt;
            }
        }
        if (!t.ok) {
            error = truncated;
            return std::nullopt;
        }
        // The end of the track counts for the song's length.
        events.push_back({tick, track, order++, false, 0, {}});
        ++track;
    }
    // Only MTrk chunks are counted, so this equals declaredTracks.
    song.trackCount = track;

    // order is unique, so every tie is settled, and tempo events from any track apply to the
    // events of all tracks.
    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.track != b.track)
            return a.track < b.track;
        return a.order < b.order;
    });

    // The tempo map: each tempo change starts a segment.
    const bool smpte = division & 0x8000;
    // A segment starts at each tempo event; a tick's time is the segment's start time plus the
    // ticks since that start at the segment's tempo.
    std::uint64_t segmentTick = 0;
    std::int64_t segmentUs = 0;
    std::uint32_t tempo = DefaultTempo;
    const auto timeOf = [&](std::uint64_t tick) -> std::int64_t {
        const std::uint64_t ticks = tick - segmentTick;
        if (smpte) {
            // Frames per second (negative in the high byte) and ticks per frame.
            const int fps = -static_cast<std::int8_t>(division >> 8);
            const int perFrame = division & 0xFF;
            const double rate = fps == 29 ? 29.97 : double(fps);
            return segmentUs + std::int64_t(double(ticks) * 1e6 / (rate * perFrame));
        }
        // Whole quarters and the rest apart, so a long song cannot overflow;
        // beyond about 290 000 years it stays at the end.
        constexpr std::uint64_t Far = std::uint64_t(1) << 62;
        // With division 480 and tempo 500000, tick 720 is 1 quarter plus 240 ticks, which gives
        // 500000 + 240·500000/480 = 750000 µs.
        const std::uint64_t quarters = ticks / division;
        // The check keeps quarters × tempo from overflowing; a time that would pass 2^62 is held
        // at 2^62.
        if (quarters > Far / tempo)
            return std::int64_t(Far);
        const std::uint64_t us = quarters * tempo + (ticks % division) * tempo / division;
        return std::int64_t(std::min<std::uint64_t>(std::uint64_t(segmentUs) + us, Far));
    };
    song.events.reserve(events.size());
    for (TickEvent& e : events) {
        const std::int64_t at = timeOf(e.tick);
        // The length is taken before filtering, so tempo events and track end markers count toward
        // it as well.
        song.lengthUs = std::max(song.lengthUs, at);
        if (e.tempo) {
            segmentUs = at;
            segmentTick = e.tick;
            tempo = e.usPerQuarter;
        } else if (!e.bytes.empty()) {
            song.events.push_back({at, std::move(e.bytes)});
        }
    }
    return song;
}
