#pragma once

#include "ConsoleContext.h"

#include <QObject>

// The commands that act on all channels at once: two emergency commands on
// the raw channels 1..16 (whichever strips use them), the full resend and the
// full reset.
class GlobalCommands : public QObject
{
    Q_OBJECT
public:
    GlobalCommands(ConsoleContext context, QObject* parent);

    // NRPN null, reset all controllers, sustain off, all notes off: 80
    // messages, channel by channel.
    void MidiReset1Click();
    // All notes off on every channel: 16 messages.
    void Panic1Click();
    // Every control refreshed from the model, sending what carries sound.
    void SendallValues1Click();
    // Labels, model and controls back to their defaults, then sent.
    void GSReset1Click();

private:
    ConsoleContext m_ctx;
};
