/*
 * Tests MidiStreamAssembler, which takes raw MIDI bytes in packets of any size and hands each
 * complete message to a callback. The assemble helper feeds all packets to one assembler, so
 * running status and a partial sysex carry from one packet to the next. Table cases cover every
 * message kind, real-time bytes arriving inside other messages, and the malformed input that is
 * dropped. A last test checks the sysex capacity limit and its counter.
 */
#include "MidiStreamAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Messages = std::vector<Bytes>;

// Feeds the packets in turn to one assembler and collects what leaves.
Messages assemble(const std::vector<Bytes>& packets, std::size_t sysexCapacity = 64)
{
    // One assembler serves all packets, so a message split across packets can be joined.
    MidiStreamAssembler a(sysexCapacity);
    Messages out;
    for (const Bytes& p : packets)
        a.feed(p.data(), p.size(),
               [&](const unsigned char* b, std::size_t n) { out.emplace_back(b, b + n); });
    return out;
}

TEST(MidiStreamAssembler, WholeMessagesOfEveryKind)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> packets;
        Messages expected;
    };
    // Real-time bytes such as clock 0xF8 leave alone the moment they arrive, even inside a sysex
    // or between running-status data, and the message around them goes on.
    const Case cases[] = {
        {"note on", {{0x90, 60, 100}}, {{0x90, 60, 100}}},
        {"note off", {{0x81, 60, 0}}, {{0x81, 60, 0}}},
        {"poly pressure", {{0xA2, 60, 5}}, {{0xA2, 60, 5}}},
        {"control change", {{0xB3, 7, 90}}, {{0xB3, 7, 90}}},
        {"program change", {{0xC4, 12}}, {{0xC4, 12}}},
        {"channel pressure", {{0xD5, 70}}, {{0xD5, 70}}},
        {"pitch bend", {{0xEF, 0, 64}}, {{0xEF, 0, 64}}},
        {"song position", {{0xF2, 1, 2}}, {{0xF2, 1, 2}}},
        {"song select and time code", {{0xF3, 5, 0xF1, 0x21}}, {{0xF3, 5}, {0xF1, 0x21}}},
        {"tune request", {{0xF6}}, {{0xF6}}},
        {"clock, start, continue, stop, sensing, reset",
         {{0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF}},
         {{0xF8}, {0xFA}, {0xFB}, {0xFC}, {0xFE}, {0xFF}}},
        {"sysex", {{0xF0, 0x41, 0x10, 0x42, 0xF7}}, {{0xF0, 0x41, 0x10, 0x42, 0xF7}}},
        {"sysex split across packets", {{0xF0, 0x41}, {0x10}, {0x42, 0x12, 0xF7}},
         {{0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}}},
        {"clock inside a sysex leaves first", {{0xF0, 0x41, 0xF8, 0x10, 0xF7}},
         {{0xF8}, {0xF0, 0x41, 0x10, 0xF7}}},
        {"running status", {{0x90, 60, 100, 62, 100, 64, 0}},
         {{0x90, 60, 100}, {0x90, 62, 100}, {0x90, 64, 0}}},
        {"running status across packets", {{0xB0, 7}, {100, 10}, {64}},
         {{0xB0, 7, 100}, {0xB0, 10, 64}}},
        {"running status of a program change", {{0xC0, 1, 2, 3}}, {{0xC0, 1}, {0xC0, 2}, {0xC0, 3}}},
        {"a clock between running messages keeps the status", {{0x90, 60, 0xF8, 100, 61, 100}},
         {{0xF8}, {0x90, 60, 100}, {0x90, 61, 100}}},
        {"a message split byte by byte", {{0xE0}, {1}, {2}}, {{0xE0, 1, 2}}},
    };
    // Each case gets a fresh assembler through assemble, so no state leaks from one case to the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(assemble(c.packets), c.expected) << c.what;
}

TEST(MidiStreamAssembler, WhatCannotLeaveWellFormedIsDropped)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> packets;
        Messages expected;
    };
    // Data with no status, a message cut by a new status, a stray 0xF7 and undefined status bytes
    // are discarded. A system common message or a sysex also ends running status, so the data
    // bytes after it are dropped.
    const Case cases[] = {
        {"data without status", {{60, 100, 0x90, 1, 2}}, {{0x90, 1, 2}}},
        {"a message cut by another", {{0x90, 60, 0xB0, 7, 1}}, {{0xB0, 7, 1}}},
        {"a sysex cut by a status", {{0xF0, 0x41, 0x90, 60, 1}}, {{0x90, 60, 1}}},
        {"an end without start", {{0xF7, 0x90, 1, 2}}, {{0x90, 1, 2}}},
        {"undefined bytes", {{0xF4, 1, 0xF5, 0xF9, 0xFD, 0x80, 1, 2}}, {{0x80, 1, 2}}},
        {"a system common message ends running status", {{0x90, 1, 2, 0xF6, 3, 4}}, {{0x90, 1, 2}, {0xF6}}},
        {"a sysex ends running status", {{0x90, 1, 2, 0xF0, 0xF7, 3, 4}}, {{0x90, 1, 2}, {0xF0, 0xF7}}},
        {"a sysex longer than the buffer", {{0xF0, 1, 2, 3, 4, 5, 6, 7, 0xF7, 0xC0, 9}}, {{0xC0, 9}}},
    };
    // The capacity is 8, so the last case's nine-byte sysex (0xF0, seven data bytes, 0xF7) is one
    // byte too long and is dropped whole. The program change after it still leaves.
    for (const Case& c : cases)
        EXPECT_EQ(assemble(c.packets, 8), c.expected) << c.what;
}

TEST(MidiStreamAssembler, ASysexFillingTheBufferExactlyLeavesAndALongerOneIsCounted)
{
    // A capacity of 4 takes the four-byte sysex exactly. The five-byte one emits nothing and
    // raises oversizedSysex to 1.
    MidiStreamAssembler a(4);
    Messages out;
    auto collect = [&](const unsigned char* b, std::size_t n) { out.emplace_back(b, b + n); };
    const Bytes fits{0xF0, 1, 2, 0xF7};
    const Bytes tooLong{0xF0, 1, 2, 3, 0xF7};
    a.feed(fits.data(), fits.size(), collect);
    a.feed(tooLong.data(), tooLong.size(), collect);
    EXPECT_EQ(out, Messages{fits});
    EXPECT_EQ(a.oversizedSysex(), 1u);
}

} // namespace
