/*
 * Carries out the all-channel commands through the ConsoleContext: the two MIDI resets write
 * straight to the output on raw channels 0..15, while the resend and the full reset go through the
 * console and the model, each ending with a status message.
 */
#include "GlobalCommands.h"

#include "MixerConsole.h"
#include "MixerModel.h"
#include "StatusLine.h"
#include "StripOutput.h"

#include <array>

namespace {
constexpr int ChannelCount = 16;
constexpr int AllNotesOff = 123;

struct ControllerValue
{
    int controller;
    int value;
};
// Per channel, in this order: NRPN parameter number 127/127 (none selected),
// reset all controllers, sustain off, all notes off.
constexpr std::array<ControllerValue, 5> ControllerReset{
    {{99, 127}, {98, 127}, {121, 0}, {64, 0}, {AllNotesOff, 0}}};
} // namespace

GlobalCommands::GlobalCommands(ConsoleContext context, QObject* parent) : QObject(parent), m_ctx(context) {}

void GlobalCommands::MidiReset1Click()
{
    // Each channel receives all five table messages in array order before the next channel starts,
    // so the NRPN pair always precedes the controller reset.
    for (int c = 0; c < ChannelCount; ++c)
        for (const ControllerValue& cv : ControllerReset)
            m_ctx.output.send(ControlChangeStatus, c, cv.controller, cv.value);
    m_ctx.status.show(QStringLiteral("Send finished (Reset all Controllers)"));
}

void GlobalCommands::Panic1Click()
{
    for (int c = 0; c < ChannelCount; ++c)
        m_ctx.output.send(ControlChangeStatus, c, AllNotesOff, 0);
    m_ctx.status.show(QStringLiteral("Send finished (All notes off)"));
}

void GlobalCommands::SendallValues1Click()
{
    m_ctx.console.UpdateControls(1);
    m_ctx.status.show(QStringLiteral("Send finished (All Values)"));
}

void GlobalCommands::GSReset1Click()
{
    // The order matters: hints are reinitialised in the model before the console shows them, and
    // values are reset to their defaults before UpdateControls refreshes and sends them, so the
    // defaults are what gets sent.
    m_ctx.model.FaderHintsInit();
    m_ctx.console.FaderHintsUpdate();
    m_ctx.console.ResetValuesToDefault(1);
    m_ctx.console.UpdateControls(1);
    m_ctx.status.show(QStringLiteral("Full Reset done"));
}
