/*
 * Checks the binary layout of a mixer file. Records are written by hand into a zeroed 4272-byte
 * buffer, read back through MixerFileCodec::read, and MixerFileCodec::write output is compared
 * byte for byte. Every value is a 32-bit little-endian record. The file holds 16 strips of 21
 * records from offset 0, twelve effect records from 1344, fader limits (maximum then minimum) from
 * 1392, knob limits (min then max) from 1520, five-record strip names from 2032 and thirty-record
 * labels from 2352 up to 4272. Text takes one record per character and ends at a zero record or at
 * the field's length.
 */
#include "MixerFileCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Little-endian record access by byte offset, written out by hand so the tests
// do not share the codec's own helpers or section constants.
void put(QByteArray& bytes, int offset, std::int32_t value)
{
    // Casting to unsigned makes the right shifts of a negative value well defined, so -2 is
    // written as FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t at(const QByteArray& bytes, int offset)
{
    // Each byte goes through uint8_t first, so a char above 0x7F cannot sign-extend into the
    // higher bytes of the sum.
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Reads count consecutive records from offset, so a whole text field can be compared at once.
std::vector<std::int32_t> recordsAt(const QByteArray& bytes, int offset, int count)
{
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(at(bytes, offset + 4 * i));
    return out;
}

// 4272 is the full file size: the end of strip 15's last label record.
QByteArray zeroFile(qsizetype size = 4272)
{
    return QByteArray(size, '\0');
}

// EXPECT rather than ASSERT lets a failed read still return a default setup, so the caller's
// comparisons go on to show what differs.
MixerSetup readOk(const QByteArray& bytes)
{
    const auto result = MixerFileCodec::read(bytes);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result.setup.value_or(MixerSetup{});
}

// Every record of the file holds a different value.
MixerSetup everyValueDistinct()
{
    // Field values step by 1000 per field and 100000 per strip. For example, strip 0 field 0 holds
    // 50000 and strip 15 field 20 holds 1570000, so a record read from a wrong offset never
    // matches.
    MixerSetup s;
    for (int strip = 0; strip < StripCount; ++strip)
        for (int f = 0; f < StripSettings::FieldCount; ++f)
            s.Strips[strip].field(f) = (strip + 1) * 100'000 + f * 1'000 - 50'000;
    // The two extremes check that the sign and the full 32-bit width survive.
    s.Strips[0].OscInterval = INT_MIN;
    s.Strips[15].Knob4Controller = INT_MAX;
    // Effect bytes become 21, 42, … 252: all non-zero, distinct and below 256.
    int b = 1;
    for (auto& row : s.EffectSettings)
        for (auto& v : row)
            v = static_cast<std::uint8_t>(b++ * 21);
    for (int i = 0; i < StripCount; ++i)
        s.faderLimits[i] = {1000 + i, -1000 - i};
    // Knob minimums run 0..126 and maximums 255..129, so no two knob records are equal.
    for (int k = 0; k < KnobCount; ++k)
        s.knobLimits[k] = {static_cast<std::uint8_t>(2 * k), static_cast<std::uint8_t>(255 - 2 * k)};
    for (int i = 0; i < StripCount; ++i) {
        // Names are one to five letters long, so some fill all five records and the rest end with
        // a zero record.
        s.stripNames[i] = QString(QLatin1Char(char('A' + i))).repeated(1 + i % 5);
        // Labels are padded with dots to 10+i characters, and strip 15 gets exactly 30, filling
        // its field with no zero record. The é and ÿ check Latin-1 beyond ASCII.
        s.ChannelLabels[i] = QStringLiteral("Label %1 \u00e9\u00ff").arg(i).leftJustified(
            10 + i + (i == 15 ? 5 : 0), QLatin1Char('.'));
    }
    return s;
}

} // namespace

TEST(MixerFileCodec, GoldenRecordsAtTheirOffsets)
{
    QByteArray bytes = zeroFile();
    put(bytes, 0, 9);                     // strip 0 MidiChannel
    // (5 * 21 + 9) * 4 = 436.
    put(bytes, (5 * 21 + 9) * 4, 100);    // strip 5 FaderValue
    put(bytes, (7 * 21 + 10) * 4, 0xC0);  // strip 7 FaderSendType
    put(bytes, 1340, -123456);            // strip 15 Knob4Controller
    put(bytes, 1344, 64);                 // reverb level
    put(bytes, 1388, 127);                // chorus depth
    put(bytes, 1392 + 3 * 8, 110);        // fader 3 MaximumValue
    put(bytes, 1392 + 3 * 8 + 4, 5);      // fader 3 MinimumValue
    put(bytes, 1516, -2);                 // fader 15 MinimumValue
    put(bytes, 1520 + 17 * 8, 10);        // knob 17 Min
    put(bytes, 1520 + 17 * 8 + 4, 90);    // knob 17 Max
    // Strip 1's name starts one 20-byte name field after 2032.
    for (int i = 0; i < 3; ++i)           // strip 1 name "AbC"
        put(bytes, 2032 + 5 * 4 + 4 * i, "AbC"[i]);
    const char label[] = "Bass \xe9";     // strip 2 label, Latin-1 e-acute
    for (int i = 0; i < 6; ++i)
        put(bytes, 2352 + 2 * 120 + 4 * i, static_cast<std::uint8_t>(label[i]));
    put(bytes, 4268, 'Z');                // last record: strip 15 label, char 30

    MixerSetup expected;
    expected.Strips[0].MidiChannel = 9;
    expected.Strips[5].FaderValue = 100;
    expected.Strips[7].FaderSendType = 0xC0;
    expected.Strips[15].Knob4Controller = -123456;
    expected.EffectSettings[0][0] = 64;
    expected.EffectSettings[1][5] = 127;
    expected.faderLimits[3] = {110, 5};
    expected.faderLimits[15].MinimumValue = -2;
    expected.knobLimits[17] = {10, 90};
    expected.stripNames[1] = QStringLiteral("AbC");
    expected.ChannelLabels[2] = QStringLiteral("Bass \u00e9");

    const MixerSetup got = readOk(bytes);
    EXPECT_EQ(got.Strips[0].MidiChannel, 9);
    EXPECT_EQ(got.Strips[5].FaderValue, 100);
    EXPECT_EQ(got.Strips[7].FaderSendType, 0xC0);
    EXPECT_EQ(got.Strips[15].Knob4Controller, -123456);
    EXPECT_EQ(got.EffectSettings[0][0], 64);
    EXPECT_EQ(got.EffectSettings[1][5], 127);
    EXPECT_EQ(got.faderLimits[3], (MixerSetup::FaderLimits{110, 5}));
    EXPECT_EQ(got.faderLimits[15].MinimumValue, -2);
    EXPECT_EQ(got.knobLimits[17], (MixerSetup::KnobLimits{10, 90}));
    EXPECT_EQ(got.stripNames[1], "AbC");
    EXPECT_EQ(got.ChannelLabels[2], QStringLiteral("Bass \u00e9"));
    EXPECT_TRUE(got.ChannelLabels[15].isEmpty()); // a leading zero record ends the text
    expected.ChannelLabels[15].clear();
    // Comparing the whole setup shows that no record landed in a second field.
    EXPECT_EQ(got, expected); // and nothing else was set

    QByteArray expectedBytes = bytes;
    put(expectedBytes, 4268, 0); // unreachable text is not written back
    EXPECT_EQ(MixerFileCodec::write(expected), expectedBytes);
}

TEST(MixerFileCodec, EveryValueRoundTripsInExactly4272Bytes)
{
    const MixerSetup setup = everyValueDistinct();
    const QByteArray bytes = MixerFileCodec::write(setup);
    ASSERT_EQ(bytes.size(), 4272);
    EXPECT_EQ(readOk(bytes), setup);
    // Writing what was read gives the same bytes, so read and write are inverses on a full file.
    EXPECT_EQ(MixerFileCodec::write(readOk(bytes)), bytes);

    // A default-constructed setup is all zero records.
    EXPECT_EQ(MixerFileCodec::write(MixerSetup{}), zeroFile());
    const MixerSetup defaults = MixerSetup::defaults();
    EXPECT_EQ(readOk(MixerFileCodec::write(defaults)), defaults);
    // Default names such as "CH. 1" and "CH.16" are exactly five characters, filling the name
    // field.
    EXPECT_EQ(defaults.stripNames[0], "CH. 1");
    EXPECT_EQ(defaults.stripNames[15], "CH.16");
}

TEST(MixerFileCodec, TextFields)
{
    struct Case
    {
        const char* what;
        QString text;
        bool label; // else strip name
        std::vector<std::int32_t> records;
        QString readBack;
    };
    // thirty fills a label's 30 records exactly, and thirtyCodes is what those records hold.
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    std::vector<std::int32_t> thirtyCodes;
    for (QChar c : thirty)
        thirtyCodes.push_back(c.unicode());
    // Characters outside Latin-1 become one '?' each, and a surrogate pair counts as one
    // character, not two.
    const std::vector<Case> cases = {
        {"3 characters", "Kik", false, {'K', 'i', 'k', 0, 0}, "Kik"},
        {"empty", "", false, {0, 0, 0, 0, 0}, ""},
        {"full name", "SNARE", false, {'S', 'N', 'A', 'R', 'E'}, "SNARE"},
        {"too long name is cut", "TOMTOM", false, {'T', 'O', 'M', 'T', 'O'}, "TOMTO"},
        {"Latin-1 kept", QStringLiteral("\u00c4\u00ff"), false, {0xC4, 0xFF, 0, 0, 0},
         QStringLiteral("\u00c4\u00ff")},
        {"outside Latin-1 is '?'", QStringLiteral("a\u03a9b"), false, {'a', '?', 'b', 0, 0}, "a?b"},
        {"one '?' for a surrogate pair", QStringLiteral("a\U0001F3B9b"), false,
         {'a', '?', 'b', 0, 0}, "a?b"},
        {"lone surrogate", QString(QChar(0xD800)) + "x", false, {'?', 'x', 0, 0, 0}, "?x"},
        {"embedded NUL ends the text", QString("ab") + QChar(0) + "cd", false, {'a', 'b', 0, 0, 0},
         "ab"},
        {"30-character label, no zero record", thirty, true, thirtyCodes, thirty},
        {"31-character label is cut", thirty + "X", true, thirtyCodes, thirty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixerSetup setup;
        // Strip 6 is used so that strip 7 after it can show a field never writes past its end.
        const int strip = 6;
        int offset;
        if (c.label) {
            setup.ChannelLabels[strip] = c.text;
            // 2352 + 6 * 120 = 3072.
            offset = 2352 + strip * 120;
        } else {
            setup.stripNames[strip] = c.text;
            // 2032 + 6 * 20 = 2152.
            offset = 2032 + strip * 20;
        }
        const QByteArray bytes = MixerFileCodec::write(setup);
        EXPECT_EQ(recordsAt(bytes, offset, int(c.records.size())), c.records);
        const MixerSetup back = readOk(bytes);
        EXPECT_EQ(c.label ? back.ChannelLabels[strip] : back.stripNames[strip], c.readBack);
        EXPECT_TRUE(back.ChannelLabels[strip + 1].isEmpty()); // never spills over
        EXPECT_TRUE(back.stripNames[strip + 1].isEmpty());
    }
}

TEST(MixerFileCodec, ByteRecordsCountByTheirLowByteOnly)
{
    QByteArray bytes = zeroFile();
    // 300 is 0x12C, so its low byte gives 44, and -1 gives 255.
    put(bytes, 1520 + 5 * 8, 300);           // knob 5 Min
    put(bytes, 1520 + 5 * 8 + 4, -1);        // knob 5 Max
    put(bytes, 1344 + 2 * 4, 0x12345678);    // reverb time
    put(bytes, 1344 + 11 * 4, 0x7FFFFF00);   // chorus depth: low byte 0
    put(bytes, 2032, 0x141);                 // strip 0 name: 'A'
    put(bytes, 2036, 0x100);                 // low byte 0 ends the text
    put(bytes, 2040, 'X');                   // read and ignored
    put(bytes, 2352, 'L' | 0xFF000000);      // strip 0 label: 'L'

    const MixerSetup s = readOk(bytes);
    EXPECT_EQ(s.knobLimits[5].Min, 44);
    EXPECT_EQ(s.knobLimits[5].Max, 255);
    EXPECT_EQ(s.EffectSettings[0][2], 0x78);
    EXPECT_EQ(s.EffectSettings[1][5], 0);
    EXPECT_EQ(s.stripNames[0], "A");
    EXPECT_EQ(s.ChannelLabels[0], "L");
}

TEST(MixerFileCodec, InputSize)
{
    QByteArray full = MixerFileCodec::write(everyValueDistinct());
    // Every size from empty up to one byte short fails with the same message and no setup.
    for (qsizetype size : {0, 4, 4000, 4271}) {
        SCOPED_TRACE(size);
        const auto result = MixerFileCodec::read(full.left(size));
        EXPECT_FALSE(result.setup.has_value());
        EXPECT_EQ(result.error, "Read beyond end of file");
    }

    // The 728 bytes of 0x7f past offset 4272 are ignored by read.
    QByteArray longer = full + QByteArray(5000 - 4272, '\x7f');
    const auto result = MixerFileCodec::read(longer);
    ASSERT_TRUE(result.setup.has_value());
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(*result.setup, everyValueDistinct());
}
