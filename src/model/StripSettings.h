#pragma once

#include <array>
#include <cstdint>

// One channel strip's record. The field order is the mixer file's order, so
// the struct must stay 21 plain 32-bit integers with no padding.
struct StripSettings
{
    std::int32_t MidiChannel = 0;
    std::int32_t Knob1Value = 0;
    std::int32_t Knob1Controller = 0;
    std::int32_t Knob2Value = 0;
    std::int32_t Knob2Controller = 0;
    std::int32_t Group = 0;
    std::int32_t Muted = 0;
    std::int32_t Soloed = 0;
    std::int32_t PanValue = 0;
    std::int32_t FaderValue = 0;
    std::int32_t FaderSendType = 0;
    std::int32_t FaderController = 0;
    std::int32_t SavedFaderController = 0;
    std::int32_t OscInterval = 0;
    std::int32_t OscController = 0;
    std::int32_t OscMin = 0;
    std::int32_t OscMax = 0;
    std::int32_t Knob3Value = 0;
    std::int32_t Knob3Controller = 0;
    std::int32_t Knob4Value = 0;
    std::int32_t Knob4Controller = 0;

    static constexpr int FieldCount = 21;

    // Field access by file order (0..20), for the file codec and tests.
    std::int32_t& field(int index);
    std::int32_t field(int index) const;

    // Value / controller of knob row 1..4.
    std::int32_t& knobValue(int row);
    std::int32_t knobValue(int row) const;
    std::int32_t& knobController(int row);
    std::int32_t knobController(int row) const;

    friend bool operator==(const StripSettings&, const StripSettings&) = default;
};

static_assert(sizeof(StripSettings) == StripSettings::FieldCount * sizeof(std::int32_t),
              "StripSettings must be 21 packed 32-bit fields");

constexpr int StripCount = 16;
constexpr int KnobRows = 4;
constexpr int KnobCount = StripCount * KnobRows;

constexpr std::int32_t ControlChangeStatus = 0xB0;
constexpr std::int32_t ProgramChangeStatus = 0xC0;
constexpr int FaderMaxDefault = 126;
constexpr int FaderMinDefault = 0;
constexpr int KnobMaxDefault = 126;
constexpr int KnobMinDefault = 0;
constexpr int PanCenter = 63;
constexpr int FaderControllerDefault = 7;
constexpr int PanController = 10;
constexpr int LabelLength = 30;
constexpr int StripNameLength = 5;

// Default controller of knob row 1..4.
constexpr std::array<std::int32_t, KnobRows> KnobControllerDefaults{74, 71, 91, 93};

// Strip of a control from its Tag: faders, pans and buttons carry 0..15,
// knobs 0..63. Returns -1 for any other tag.
constexpr int stripOfTag(int tag)
{
    return (tag >= 0 && tag < KnobCount) ? tag % StripCount : -1;
}
// Knob row 1..4 from a knob's Tag.
constexpr int knobRowOfTag(int tag)
{
    return tag / StripCount + 1;
}

using StripArray = std::array<StripSettings, StripCount>;
