/*
 * Keeps an ordered list of control-to-message bindings in which each control and each message
 * appears at most once, and stores it as an array in QSettings. bind keeps that rule by removing
 * every entry that shares the control or the message before appending the new one. load goes
 * through bind, so when stored entries clash, the later one wins. All lookups are linear scans of
 * the list.
 */
#include "BindingTable.h"

#include <QSettings>

namespace {
const QString Group = QStringLiteral("ControllerBindings");
}

void BindingTable::bind(const ControlBinding& binding)
{
    // This can remove two entries. With Fader 1 ← CC 7 and Fader 2 ← CC 8, binding Fader 1 to CC 8
    // removes both and leaves a single entry.
    m_bindings.removeIf([&](const ControlBinding& b) {
        return b.control == binding.control || b.message == binding.message;
    });
    m_bindings.append(binding);
}

bool BindingTable::forget(const QString& control)
{
    // removeIf returns the count removed; bind keeps controls unique, so the count is at most one.
    return m_bindings.removeIf([&](const ControlBinding& b) { return b.control == control; }) > 0;
}

bool BindingTable::setMode(const QString& control, TakeoverMode mode)
{
    for (ControlBinding& b : m_bindings)
        if (b.control == control) {
            b.mode = mode;
            return true;
        }
    return false;
}

const ControlBinding* BindingTable::findControl(const QString& control) const
{
    for (const ControlBinding& b : m_bindings)
        if (b.control == control)
            return &b;
    return nullptr;
}

const ControlBinding* BindingTable::findMessage(const ControlMessage& message) const
{
    for (const ControlBinding& b : m_bindings)
        if (b.message == message)
            return &b;
    return nullptr;
}

void BindingTable::load(QSettings& settings)
{
    m_bindings.clear();
    // Any entry with an empty name, an unknown kind, a non-numeric value, a channel outside 1..16
    // or a number outside 0..127 is skipped rather than failing the load.
    const int n = settings.beginReadArray(Group);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        const QString control = settings.value(QStringLiteral("control")).toString();
        const auto kind = ControlMessage::kindFromKey(settings.value(QStringLiteral("kind")).toString());
        bool channelOk = false;
        bool numberOk = false;
        const int channel = settings.value(QStringLiteral("channel")).toInt(&channelOk);
        // A missing number reads as 0, so a stored pitch bend without one still loads.
        const int number = settings.value(QStringLiteral("number"), 0).toInt(&numberOk);
        if (control.isEmpty() || !kind || !channelOk || !numberOk || channel < 1 || channel > 16 ||
            number < 0 || number > 127)
            continue;
        ControlBinding b;
        b.control = control;
        b.message.kind = *kind;
        b.message.channel = std::uint8_t(channel - 1);
        // A pitch bend is forced to number 0, so it matches any pitch bend on its channel whatever
        // number was stored.
        b.message.number = *kind == ControlMessage::Kind::PitchBend ? 0 : std::uint8_t(number);
        b.mode = takeoverModeFromKey(settings.value(QStringLiteral("takeover")).toString());
        bind(b);
    }
    settings.endArray();
}

void BindingTable::save(QSettings& settings) const
{
    // Removing the group first drops old entries beyond the new count.
    settings.remove(Group);
    settings.beginWriteArray(Group, int(m_bindings.size()));
    for (int i = 0; i < m_bindings.size(); ++i) {
        const ControlBinding& b = m_bindings[i];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("control"), b.control);
        settings.setValue(QStringLiteral("kind"), ControlMessage::kindKey(b.message.kind));
        // Channels are stored as 1..16, as users see them; load subtracts the 1 again.
        settings.setValue(QStringLiteral("channel"), b.message.channel + 1);
        settings.setValue(QStringLiteral("number"), int(b.message.number));
        settings.setValue(QStringLiteral("takeover"), takeoverModeKey(b.mode));
    }
    settings.endArray();
}
