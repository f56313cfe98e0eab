/*
 * Converts a controller message between three forms: display text, a settings key, and a packed
 * 32-bit short message with the status in the low byte and the two data bytes above it. encode
 * builds outgoing feedback from a value. ControlInput::parse turns an incoming word back into a
 * binding key and a value. kindFromKey inverts kindKey by trying each kind in turn.
 */
#include "ControlMessage.h"

#include <algorithm>

QString ControlMessage::text() const
{
    // The channel is shown as 1..16.
    const QString ch = QStringLiteral("channel %1").arg(channel + 1);
    switch (kind) {
    case Kind::ControlChange:
        return QStringLiteral("CC %1, %2").arg(number).arg(ch);
    case Kind::Note:
        return QStringLiteral("Note %1, %2").arg(number).arg(ch);
    case Kind::PitchBend:
        return QStringLiteral("Pitch bend, %1").arg(ch);
    }
    return {};
}

QString ControlMessage::kindKey(Kind kind)
{
    switch (kind) {
    case Kind::ControlChange:
        return QStringLiteral("cc");
    case Kind::Note:
        return QStringLiteral("note");
    case Kind::PitchBend:
        return QStringLiteral("bend");
    }
    return {};
}

std::optional<ControlMessage::Kind> ControlMessage::kindFromKey(const QString& key)
{
    for (Kind k : {Kind::ControlChange, Kind::Note, Kind::PitchBend})
        if (kindKey(k) == key)
            return k;
    return std::nullopt;
}

std::uint32_t ControlMessage::encode(int value) const
{
    // Values are clamped: 200 sent as a control change goes out as 127.
    const std::uint32_t v = std::uint32_t(std::clamp(value, 0, maximum()));
    const std::uint32_t ch = channel & 0x0Fu;
    switch (kind) {
    case Kind::ControlChange:
        return (0xB0u | ch) | (std::uint32_t(number & 0x7F) << 8) | (v << 16);
    case Kind::Note:
        return (0x90u | ch) | (std::uint32_t(number & 0x7F) << 8) | (v << 16);
    case Kind::PitchBend:
        // The 14-bit value is split into a low 7 bits and a high 7 bits. For example, 8192 on
        // channel 0 gives data bytes 0 and 64, which is the word 0x4000E0.
        return (0xE0u | ch) | ((v & 0x7F) << 8) | ((v >> 7) << 16);
    }
    return 0;
}

std::optional<ControlInput> ControlInput::parse(std::uint32_t shortMessage)
{
    const std::uint8_t status = shortMessage & 0xFF;
    // The data bytes are masked to 7 bits; the status byte is left whole so its high nibble
    // selects the kind.
    const std::uint8_t d1 = (shortMessage >> 8) & 0x7F;
    const std::uint8_t d2 = (shortMessage >> 16) & 0x7F;
    ControlInput in;
    in.message.channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0xB0:
        in.message.kind = ControlMessage::Kind::ControlChange;
        in.message.number = d1;
        in.value = d2;
        return in;
    case 0x90:
        in.message.kind = ControlMessage::Kind::Note;
        in.message.number = d1;
        in.value = d2;
        return in;
    // A note-off becomes the same Note key with value 0, so releasing a key looks the same as a
    // note-on with velocity 0.
    case 0x80:
        in.message.kind = ControlMessage::Kind::Note;
        in.message.number = d1;
        in.value = 0;
        return in;
    case 0xE0:
        in.message.kind = ControlMessage::Kind::PitchBend;
        // d1 is the low 7 bits and d2 the high 7 bits; the number stays 0, matching how pitch bend
        // bindings are stored.
        in.value = d1 | (d2 << 7);
        return in;
    // Poly pressure, program change, channel pressure and system messages give nothing.
    default:
        return std::nullopt;
    }
}
