#pragma once

#include <QObject>

#include <cstdint>

// The effect table the effects dialog shows and edits, wherever the mixer
// keeps it: two rows of six bytes. Row 0 is the reverb (level, program,
// time, feedback, two spare bytes), row 1 the chorus (level, program, delay,
// feedback, rate, depth). Whoever keeps it also sends it to the card.
class EffectSettingsAccess : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::uint8_t effectSetting(int row, int column) const = 0;
    // A byte set by hand: stored and sent.
    virtual void setEffectSetting(int row, int column, std::uint8_t value) = 0;
    // Every stored byte to the card, as the dialog's opening sends them.
    virtual void sendEffectSettings() = 0;

signals:
    // The stored bytes changed (a byte set, a mixer file opened): views show
    // them again, sending nothing.
    void effectsChanged();
};
