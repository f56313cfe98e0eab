#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A controller message a control can be bound to: a Control Change, a note
// or the pitch bend of one channel. Two messages are the same binding key
// when channel, kind and number agree (a pitch bend has number 0).
struct ControlMessage
{
    enum class Kind : std::uint8_t { ControlChange, Note, PitchBend };

    Kind kind = Kind::ControlChange;
    std::uint8_t channel = 0; // 0..15
    std::uint8_t number = 0;  // 0..127; 0 for a pitch bend

    friend bool operator==(const ControlMessage&, const ControlMessage&) = default;

    // Highest value the message carries: 127, or 16383 for a pitch bend.
    int maximum() const { return kind == Kind::PitchBend ? 16383 : 127; }
    // "CC 7, channel 1", "Note 60, channel 10", "Pitch bend, channel 2".
    QString text() const;
    // The settings' spelling: "cc", "note", "bend".
    static QString kindKey(Kind kind);
    static std::optional<Kind> kindFromKey(const QString& key);

    // The bytes that carry `value` (clamped to 0..maximum()) as this message:
    // a note goes out as a note-on with the value as its velocity.
    std::uint32_t encode(int value) const;
};

// One message that arrived from a controller, with the value it carries (a
// note-off carries 0, a note-on its velocity).
struct ControlInput
{
    ControlMessage message;
    int value = 0;

    // A short message as TMidiInput queues it (status in bits 0-7, data in
    // 8-15 and 16-23); nothing for any other kind of message.
    static std::optional<ControlInput> parse(std::uint32_t shortMessage);
};
