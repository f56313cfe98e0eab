#pragma once

#include "MixerSetup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Mixer files: 1068 little-endian signed 32-bit records, no header.
//
//   records    0..335   16 strips x 21 StripSettings fields, in field order
//   records  336..347   effect bytes, reverb row then chorus row
//   records  348..379   per fader: MaximumValue, MinimumValue
//   records  380..507   per knob: Min, Max
//   records  508..587   per strip: 5 name characters
//   records  588..1067  per strip: 30 label characters
//
// Effect, knob-limit and character records count by their low byte only. A
// character is its Latin-1 code; a text ends at the first zero record or at
// the end of its field. Pure conversions: no files, no widgets.
namespace MixerFileCodec {

constexpr int RecordSize = 4;
constexpr int RecordCount = 1068;
constexpr qsizetype FileSize = qsizetype(RecordCount) * RecordSize; // 4272

// First record of each section.
constexpr int StripRecords = 0;
constexpr int EffectRecords = StripRecords + StripCount * StripSettings::FieldCount;
constexpr int FaderLimitRecords = EffectRecords + 2 * 6;
static_assert(sizeof(EffectTable) == 2 * 6);
constexpr int KnobLimitRecords = FaderLimitRecords + StripCount * 2;
constexpr int StripNameRecords = KnobLimitRecords + KnobCount * 2;
constexpr int LabelRecords = StripNameRecords + StripCount * StripNameLength;
static_assert(LabelRecords + StripCount * LabelLength == RecordCount);

inline constexpr char ReadBeyondEndOfFile[] = "Read beyond end of file";

struct ReadResult
{
    std::optional<MixerSetup> setup; // present only when the whole file was read
    QString error;                   // empty on success
};

// Always exactly FileSize bytes. Texts longer than their field are cut, a
// character outside Latin-1 is written as '?', and a text ends at an embedded
// NUL (the reader would stop there anyway).
QByteArray write(const MixerSetup& setup);

// Reads a whole setup. Fewer than FileSize bytes is an error with the text
// "Read beyond end of file" and no setup; bytes past FileSize are ignored.
// Values come back exactly as stored: call sanitize() before using them.
ReadResult read(QByteArrayView bytes);

// Moves to the nearest valid value whatever could not go out as a
// well-formed MIDI message: data values outside 0..127, a channel outside
// 0..15, a fader send type other than ControlChangeStatus / ProgramChangeStatus
// (nearest of the two, a tie goes to control change), fader limits outside
// 0..127 and effect bytes the card is sent above 127 (programs above 7); a
// group outside 0..126 (what the selector shows) becomes 0. Everything else
// stays as stored. Returns the number of values
// changed; a clean setup gives 0.
int sanitize(MixerSetup& setup);

} // namespace MixerFileCodec
