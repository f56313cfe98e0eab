#pragma once

#include "RemoteGesture.h"
#include "StripSettings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

class Mixer;

// The remote's wire format: small JSON text messages.
//
// From a page, one gesture per message, every key required and no other:
//   {"type":"fader","strip":0..15,"value":0..127}
//   {"type":"knob","knob":0..63,"value":0..127}
//   {"type":"pan","strip":0..15,"value":0..127}
//   {"type":"mute"|"solo","strip":0..15,"on":true|false}
// To a page: "state" (everything, on connecting), "strips" (the strips that
// changed), "status" (the status line).
class RemoteMessage
{
public:
    using StripMask = std::array<bool, StripCount>;
    // Longest message a page may send; anything longer is refused unread.
    static constexpr qsizetype MaxBytes = 256;

    struct Parsed
    {
        std::optional<RemoteGesture> gesture;
        // Why the message was refused (empty when it was accepted).
        QString error;
    };
    static Parsed parse(QByteArrayView text);

    // One strip as the page shows it: name, label, group, fader, pan,
    // mute, solo and its four knobs, top row first as the window has them.
    static QByteArray strips(const Mixer& mixer, const StripMask& which);
    static QByteArray state(const Mixer& mixer, bool readOnly);
    static QByteArray status(const QString& text);
    static QByteArray refused(const QString& reason);
};
