// Mixer file reader on arbitrary bytes: no crash or undefined behaviour, and
// the reader, sanitiser and writer agree with each other.
#include "MixerFileCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints which invariant broke and aborts, so the fuzzing engine keeps the input as a crash; when
// ok holds it returns and does nothing.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "mixer file invariant broken: %s\n", what);
        std::abort();
    }
}

// Both ends are inclusive: inRange(127, 0, 127) is true and inRange(128, 0, 127) is false.
bool inRange(std::int32_t v, std::int32_t low, std::int32_t high)
{
    return v >= low && v <= high;
}

// True only when every strip has a MIDI channel of 0..15, a fader send type equal to one of the
// two status constants, and every listed knob, pan, fader and oscillator value within 0..127.
// Every fader limit must also be within 0..127. A setup with no strips and no limits passes.
bool sendable(const MixerSetup& setup)
{
    for (const StripSettings& s : setup.Strips) {
        if (!inRange(s.MidiChannel, 0, 15))
            return false;
        if (s.FaderSendType != ControlChangeStatus && s.FaderSendType != ProgramChangeStatus)
            return false;
        for (std::int32_t v : {s.Knob1Value, s.Knob1Controller, s.Knob2Value, s.Knob2Controller,
                               s.Knob3Value, s.Knob3Controller, s.Knob4Value, s.Knob4Controller,
                               s.PanValue, s.FaderValue, s.FaderController, s.SavedFaderController,
                               s.OscController, s.OscMin, s.OscMax})
            if (!inRange(v, 0, 127))
                return false;
    }
    for (const auto& f : setup.faderLimits)
        if (!inRange(f.MaximumValue, 0, 127) || !inRange(f.MinimumValue, 0, 127))
            return false;
    return true;
}

// Each strip name must fit StripNameLength and each label LabelLength, and neither may hold a
// QChar() (NUL) anywhere. A name one character over its length fails, and so does a shorter one
// with a NUL inside.
bool textsFit(const MixerSetup& setup)
{
    for (const QString& name : setup.stripNames)
        if (name.size() > StripNameLength || name.contains(QChar()))
            return false;
    for (const QString& label : setup.ChannelLabels)
        if (label.size() > LabelLength || label.contains(QChar()))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const MixerFileCodec::ReadResult result = MixerFileCodec::read(input);

    // Any input shorter than FileSize must give no setup and exactly the ReadBeyondEndOfFile text.
    // Nothing else is checked for it.
    if (input.size() < MixerFileCodec::FileSize) {
        check(!result.setup, "short input gave a setup");
        check(result.error == QLatin1String(MixerFileCodec::ReadBeyondEndOfFile),
              "short input error text");
        return 0;
    }
    // From here the input has at least FileSize bytes, and every such input must read with an
    // empty error, whatever its bytes are.
    check(result.setup.has_value() && result.error.isEmpty(), "complete input failed");
    const MixerSetup& read = *result.setup;
    check(textsFit(read), "text longer than its field or holding NUL");

    // Bytes past the end are never looked at.
    const auto prefix = MixerFileCodec::read(input.first(MixerFileCodec::FileSize));
    // Comparing the two optionals compares both whether a setup is present and its value.
    check(prefix.setup == result.setup, "extra bytes changed the result");

    // Whatever was read writes back canonically and reads back the same.
    const QByteArray written = MixerFileCodec::write(read);
    // The written form has exactly FileSize bytes for any setup the reader produced.
    check(written.size() == MixerFileCodec::FileSize, "written size");
    const auto reread = MixerFileCodec::read(written);
    // read(write(x)) must equal x. Writing that result again must give the same bytes, so after
    // one pass the written form no longer changes.
    check(reread.setup == result.setup, "read-write-read changed the setup");
    check(MixerFileCodec::write(*reread.setup) == written, "writer not stable");

    // A sanitised setup is sendable, stays put, and survives a round trip.
    MixerSetup clean = read;
    // sanitize edits its argument in place and returns how many corrections it made. It works on a
    // copy so that read stays the reference for the comparison below.
    const int corrected = MixerFileCodec::sanitize(clean);
    check(corrected >= 0, "negative correction count");
    check(sendable(clean), "sanitised setup still out of range");
    // A count of 0 with a changed setup fails, and so does a positive count with an unchanged
    // setup.
    check((corrected == 0) == (clean == read), "count disagrees with what changed");
    MixerSetup again = clean;
    // A second pass over an already sanitised setup must report 0 and leave it equal.
    check(MixerFileCodec::sanitize(again) == 0 && again == clean, "sanitise not idempotent");
    auto cleanBack = MixerFileCodec::read(MixerFileCodec::write(clean));
    // The sanitised setup must also survive write-then-read unchanged and need no corrections
    // afterwards.
    check(cleanBack.setup == clean, "sanitised setup changed in a round trip");
    check(MixerFileCodec::sanitize(*cleanBack.setup) == 0, "round trip needs corrections");
    return 0;
}
