/*
 * Converts a MixerSetup to and from the fixed record layout, and corrects stored values. write and
 * read walk the sections in the same order with one running record index, so the two must change
 * together; the asserts at their ends check that the index lands on RecordCount. The helpers put
 * and get little-endian 32-bit records, low bytes and Latin-1 texts. Corrector changes values in
 * place and counts each change, so that sanitize can report how many it made.
 */
#include "MixerFileCodec.h"

#include "Mixer.h"

#include <QtEndian>

namespace MixerFileCodec {

namespace {

void putRecord(uchar* bytes, int record, std::int32_t value)
{
    // The byte offset is computed as qsizetype; the last record, 1067, starts at byte 4268.
    qToLittleEndian<qint32>(value, bytes + qsizetype(record) * RecordSize);
}

std::int32_t recordAt(const uchar* bytes, int record)
{
    return qFromLittleEndian<qint32>(bytes + qsizetype(record) * RecordSize);
}

// Low byte of a record: the little-endian first byte.
std::uint8_t lowByteAt(const uchar* bytes, int record)
{
    // The upper three bytes are ignored, so a stored 0x00000105 reads as 5.
    return bytes[qsizetype(record) * RecordSize];
}

// Writes up to `length` character records; the rest of the field stays zero.
void putText(uchar* bytes, int first, int length, const QString& text)
{
    int written = 0;
    for (qsizetype i = 0; i < text.size() && written < length; ++i) {
        const QChar c = text.at(i);
        char16_t code = c.unicode();
        // A surrogate pair is one character and becomes a single '?' record, taking one place in
        // the field.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the BMP, one '?'
            code = u'?';
        } else if (code > 0xFF) {
            code = u'?'; // also a lone surrogate
        }
        // An embedded NUL ends the text here, as the reader would; the rest of the field keeps the
        // zeros write started with.
        if (code == 0)
            break;
        putRecord(bytes, first + written++, code);
    }
}

QString textAt(const uchar* bytes, int first, int length)
{
    // The buffer is sized for the longest field; the assert rejects any longer length.
    char codes[LabelLength];
    Q_ASSERT(length <= LabelLength);
    int n = 0;
    for (; n < length; ++n) {
        const std::uint8_t code = lowByteAt(bytes, first + n);
        if (code == 0)
            break;
        codes[n] = static_cast<char>(code);
    }
    // Latin-1 decoding maps every byte back to the code point putText wrote for it.
    return QString::fromLatin1(codes, n);
}

// Counts every value it changes, so that sanitize can return how many values moved.
class Corrector
{
public:
    void clamp(std::int32_t& value, std::int32_t low, std::int32_t high)
    {
        if (value < low)
            set(value, low);
        else if (value > high)
            set(value, high);
    }

    void sendType(std::int32_t& value)
    {
        if (value == ControlChangeStatus || value == ProgramChangeStatus)
            return;
        // A value at or below the integer midpoint becomes ControlChangeStatus, and one above it
        // becomes ProgramChangeStatus, so an exact tie goes to control change.
        constexpr std::int32_t middle = (ControlChangeStatus + ProgramChangeStatus) / 2;
        set(value, value <= middle ? ControlChangeStatus : ProgramChangeStatus);
    }

    // A value the controls cannot show becomes `to`.
    void outside(std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t to)
    {
        if (value < low || value > high)
            set(value, to);
    }

    void effect(std::uint8_t& value, int row, int column)
    {
        // Mixer::effectInRange decides the kept value for each table cell, and only a real change
        // is counted.
        const std::uint8_t kept = Mixer::effectInRange(row, column, value);
        if (kept != value) {
            value = kept;
            ++m_count;
        }
    }

    int count() const { return m_count; }

private:
    void set(std::int32_t& value, std::int32_t to)
    {
        value = to;
        ++m_count;
    }

    int m_count = 0;
};

constexpr std::int32_t DataMax = 127;
constexpr std::int32_t ChannelMax = 15;
constexpr std::int32_t GroupMax = 126;

} // namespace

QByteArray write(const MixerSetup& setup)
{
    // The buffer starts zero-filled, so the unused places of every text field end that text.
    QByteArray out(FileSize, '\0');
    auto* bytes = reinterpret_cast<uchar*>(out.data());

    int record = StripRecords;
    for (const StripSettings& strip : setup.Strips)
        for (int f = 0; f < StripSettings::FieldCount; ++f)
            putRecord(bytes, record++, strip.field(f));

    for (const auto& row : setup.EffectSettings)
        for (std::uint8_t value : row)
            putRecord(bytes, record++, value);

    // Fader limits go out Max then Min, while knob limits go out Min then Max; read must keep the
    // same order.
    for (const auto& limits : setup.faderLimits) {
        putRecord(bytes, record++, limits.MaximumValue);
        putRecord(bytes, record++, limits.MinimumValue);
    }

    for (const auto& limits : setup.knobLimits) {
        putRecord(bytes, record++, limits.Min);
        putRecord(bytes, record++, limits.Max);
    }

    for (const QString& name : setup.stripNames) {
        putText(bytes, record, StripNameLength, name);
        record += StripNameLength;
    }

    for (const QString& label : setup.ChannelLabels) {
        putText(bytes, record, LabelLength, label);
        record += LabelLength;
    }

    Q_ASSERT(record == RecordCount);
    return out;
}

ReadResult read(QByteArrayView input)
{
    // Short input gives no setup at all, and bytes past FileSize are never looked at.
    if (input.size() < FileSize)
        return {std::nullopt, QString::fromLatin1(ReadBeyondEndOfFile)};

    const auto* bytes = reinterpret_cast<const uchar*>(input.data());
    MixerSetup setup;

    int record = StripRecords;
    for (StripSettings& strip : setup.Strips)
        for (int f = 0; f < StripSettings::FieldCount; ++f)
            strip.field(f) = recordAt(bytes, record++);

    for (auto& row : setup.EffectSettings)
        for (std::uint8_t& value : row)
            value = lowByteAt(bytes, record++);

    for (auto& limits : setup.faderLimits) {
        limits.MaximumValue = recordAt(bytes, record++);
        limits.MinimumValue = recordAt(bytes, record++);
    }

    for (auto& limits : setup.knobLimits) {
        limits.Min = lowByteAt(bytes, record++);
        limits.Max = lowByteAt(bytes, record++);
    }

    for (QString& name : setup.stripNames) {
        name = textAt(bytes, record, StripNameLength);
        record += StripNameLength;
    }

    for (QString& label : setup.ChannelLabels) {
        label = textAt(bytes, record, LabelLength);
        record += LabelLength;
    }

    Q_ASSERT(record == RecordCount);
    return {std::move(setup), QString()};
}

int sanitize(MixerSetup& setup)
{
    Corrector fix;
    for (StripSettings& s : setup.Strips) {
        fix.clamp(s.MidiChannel, 0, ChannelMax);
        // Knob rows are numbered from 1.
        for (int row = 1; row <= KnobRows; ++row) {
            fix.clamp(s.knobValue(row), 0, DataMax);
            fix.clamp(s.knobController(row), 0, DataMax);
        }
        fix.clamp(s.PanValue, 0, DataMax);
        // A group the selector cannot show is no group.
        fix.outside(s.Group, 0, GroupMax, 0);
        fix.clamp(s.FaderValue, 0, DataMax);
        fix.sendType(s.FaderSendType);
        fix.clamp(s.FaderController, 0, DataMax);
        fix.clamp(s.SavedFaderController, 0, DataMax);
        fix.clamp(s.OscController, 0, DataMax);
        fix.clamp(s.OscMin, 0, DataMax);
        fix.clamp(s.OscMax, 0, DataMax);
    }
    for (auto& limits : setup.faderLimits) {
        fix.clamp(limits.MaximumValue, 0, DataMax);
        fix.clamp(limits.MinimumValue, 0, DataMax);
    }
    // Walks the 2 by 6 effect table, passing each row and column so every byte is judged against
    // its own range.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            fix.effect(setup.EffectSettings[std::size_t(row)][std::size_t(column)], row, column);
    return fix.count();
}

} // namespace MixerFileCodec
