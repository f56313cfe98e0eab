#include "PanMuteSoloSection.h"

#include "ChannelStatusTexts.h"
#include "MixerConsole.h"
#include "MixerModel.h"
#include "StatusLine.h"
#include "StripControlFactory.h"
#include "StripOutput.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"

namespace {
constexpr int Pitch = 40;
constexpr int ChannelVolume = 7;
} // namespace

PanMuteSoloSection::PanMuteSoloSection(ConsoleContext context, QWidget* panel)
    : QObject(panel), m_ctx(context)
{
    for (int s = 0; s < StripCount; ++s) {
        TBitCheckBox* mute = StripControlFactory::createMuteButton(s, panel);
        mute->move(15 + Pitch * s, 290);
        connect(mute, &TBitCheckBox::OnClick, this, &PanMuteSoloSection::Mute);
        m_mutes[std::size_t(s)] = mute;
        TBitCheckBox* solo = StripControlFactory::createSoloButton(s, panel);
        solo->move(15 + Pitch * s, 307);
        connect(solo, &TBitCheckBox::OnClick, this, &PanMuteSoloSection::Solo);
        m_solos[std::size_t(s)] = solo;
        TRangeSlider* pan = StripControlFactory::createPan(s, panel);
        pan->move(13 + Pitch * s, 325);
        connect(pan, &TRangeSlider::OnMinChange, this, &PanMuteSoloSection::Panning);
        m_pans[std::size_t(s)] = pan;
    }
}

void PanMuteSoloSection::Panning(TRangeSlider* sender)
{
    MixerModel& m = m_ctx.model;
    const int tag = sender->tag();
    m.GetFaderX(tag);
    StripSettings& c = m.CurrentStrip;
    c.PanValue = sender->MinPosition() & 0xFF;
    // Unmuting does not send the pan again: a refresh does.
    if (c.Muted == 0)
        m_ctx.output.send(ControlChangeStatus, c.MidiChannel, PanController, c.PanValue);
    StatusPanOut();
    m.PutFaderX(tag);
}

void PanMuteSoloSection::StatusPanOut()
{
    m_ctx.status.show(ChannelStatusTexts::pan(m_ctx.model.CurrentStrip));
}

void PanMuteSoloSection::Mute(TBitCheckBox* sender)
{
    MixerModel& m = m_ctx.model;
    const int tag = sender->tag();
    if (tag < 0 || tag >= StripCount)
        return;
    m.GetFaderX(tag);
    StripSettings& c = m.CurrentStrip;
    const bool muted = sender->Checked();
    c.Muted = muted ? 1 : 0;
    // A program-change fader has no level of its own: channel volume goes to
    // 0 and back to full.
    if (c.FaderSendType == ProgramChangeStatus)
        m_ctx.output.send(ControlChangeStatus, c.MidiChannel, ChannelVolume, muted ? 0 : 127);
    else
        m_ctx.output.send(c.FaderSendType, c.MidiChannel, c.FaderController, muted ? 0 : c.FaderValue);
    // After the send, so a failed send is reported on this very line.
    m_ctx.status.show(ChannelStatusTexts::mute(tag, muted));
    m.PutFaderX(tag);
}

void PanMuteSoloSection::SendMute()
{
    for (TBitCheckBox* b : m_mutes)
        Mute(b);
}

void PanMuteSoloSection::Solo(TBitCheckBox* sender)
{
    MixerModel& m = m_ctx.model;
    const int t = sender->tag();
    if (t < 0 || t >= StripCount)
        return;
    m.GetFaderX(t);
    // End any solo in force, t's own included.
    for (int s = 0; s < StripCount; ++s)
        if (m.Strips[std::size_t(s)].Soloed == 1)
            unSolo(s + 1);
    if (sender->Checked()) {
        m_ctx.status.show(ChannelStatusTexts::solo(t, true));
        m.CurrentStrip.Soloed = 1;
        for (int s = 0; s < StripCount; ++s) {
            if (s == t)
                continue;
            StripSettings& r = m.Strips[std::size_t(s)];
            m.SoloSavedMute[std::size_t(s)] = std::uint8_t(r.Muted);
            m_mutes[std::size_t(s)]->setChecked(true);
            r.Muted = 1;
        }
        m.SoloSavedMute[std::size_t(t)] = std::uint8_t(m.Strips[std::size_t(t)].Muted);
        m.CurrentStrip.Muted = 0;
        m_mutes[std::size_t(t)]->setChecked(false);
    } else {
        m_ctx.status.show(ChannelStatusTexts::solo(t, false));
        m.CurrentStrip.Soloed = 0;
        for (int s = 0; s < StripCount; ++s)
            m.Strips[std::size_t(s)].Muted = m.SoloSavedMute[std::size_t(s)];
        m.CurrentStrip.Muted = m.Strips[std::size_t(t)].Muted;
        m_ctx.console.UpdateControls(7);
    }
    m.PutFaderX(t);
    SendMute();
}

void PanMuteSoloSection::unSolo(int index)
{
    MixerModel& m = m_ctx.model;
    if (index < 1 || index > StripCount)
        return;
    m.Strips[std::size_t(index - 1)].Soloed = 0;
    for (int s = 0; s < StripCount; ++s)
        m.Strips[std::size_t(s)].Muted = m.SoloSavedMute[std::size_t(s)];
    m_solos[std::size_t(index - 1)]->setChecked(false);
    m_ctx.console.UpdateControls(7);
}

void PanMuteSoloSection::updateControls(int selector)
{
    const StripArray& strips = m_ctx.model.Strips;
    switch (selector) {
    case 6:
        // A pan that moves runs Panning (and sends unless muted); every pan
        // is then sent once more, muted or not.
        for (int s = 0; s < StripCount; ++s) {
            m_pans[std::size_t(s)]->setMinPosition(strips[std::size_t(s)].PanValue);
            const StripSettings& r = strips[std::size_t(s)];
            m_ctx.output.send(ControlChangeStatus, r.MidiChannel, PanController, r.PanValue);
        }
        break;
    case 7:
        for (int s = 0; s < StripCount; ++s)
            m_mutes[std::size_t(s)]->setChecked(strips[std::size_t(s)].Muted != 0);
        break;
    case 8:
        for (int s = 0; s < StripCount; ++s)
            m_solos[std::size_t(s)]->setChecked(strips[std::size_t(s)].Soloed != 0);
        break;
    default:
        break;
    }
}

void PanMuteSoloSection::setAllMutes(bool muted)
{
    MixerModel& m = m_ctx.model;
    if (muted) {
        for (StripSettings& r : m.Strips)
            r.Muted = 1;
    } else {
        m_ctx.console.ResetValuesToDefault(7);
    }
    m_ctx.console.UpdateControls(7);
    // Ends a solo without restoring: the next solo saves the mutes afresh.
    for (int s = 0; s < StripCount; ++s) {
        if (m.Strips[std::size_t(s)].Soloed == 1)
            m.Strips[std::size_t(s)].Soloed = 0;
        m_solos[std::size_t(s)]->setChecked(false);
    }
    SendMute();
}

void PanMuteSoloSection::Muteall1Click()
{
    setAllMutes(true);
    m_ctx.status.show(QStringLiteral("Mute done"));
}

void PanMuteSoloSection::Unmuteall1Click()
{
    setAllMutes(false);
    m_ctx.status.show(QStringLiteral("Unmute done"));
}

void PanMuteSoloSection::CenterPanning1Click()
{
    m_ctx.console.ResetValuesToDefault(6);
    m_ctx.console.UpdateControls(6);
    m_ctx.status.show(QStringLiteral("Default Panning"));
}

void PanMuteSoloSection::SendPanValues1Click()
{
    m_ctx.console.UpdateControls(6);
    m_ctx.status.show(QStringLiteral("Send finished (Panning)"));
}
