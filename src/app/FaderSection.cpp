#include "FaderSection.h"

#include "MixerModel.h"
#include "StatusLine.h"
#include "StatusTexts.h"
#include "StripOutput.h"
#include "TQXEdit.h"
#include "TQXSlider.h"

namespace {
constexpr int Pitch = 40;
} // namespace

FaderSection::FaderSection(ConsoleContext context, QWidget* panel) : QObject(panel), m_ctx(context)
{
    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("D%1").arg(s));
        d->setGeometry(16 + Pitch * s, 356, 30, 17);
        d->setAccessibleName(QStringLiteral("Value %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;

        auto* f = new TQXSlider(panel);
        f->setObjectName(s < 10 ? QStringLiteral("Fader%1").arg(s)
                                : QStringLiteral("Fader%1").arg(QChar('A' + s - 10)));
        f->setTag(s);
        f->setGeometry(16 + Pitch * s, 384, 31, 176);
        f->setRange(FaderMinDefault, FaderMaxDefault);
        f->setAccessibleName(QStringLiteral("Fader %1").arg(s + 1));
        connect(f, &TQXSlider::OnValueChanging, this, &FaderSection::FaderScroll);
        connect(f, &TQXSlider::OnValueChanged, this, &FaderSection::FaderScroll);
        m_faders[std::size_t(s)] = f;
    }
}

void FaderSection::sendCurrent()
{
    const StripSettings& c = m_ctx.model.CurrentStrip;
    if (c.Muted == 0)
        m_ctx.output.send(c.FaderSendType, c.MidiChannel, c.FaderController, c.FaderValue);
}

void FaderSection::FaderScroll(TQXSlider* sender, int value)
{
    MixerModel& m = m_ctx.model;
    const int tag = sender->tag();
    m.GetFaderX(tag);
    if (m.CurrentStrip.FaderSendType == ProgramChangeStatus)
        m.CurrentStrip.FaderController = value;
    else
        m.CurrentStrip.FaderValue = value;
    if (m.CurrentStrip.Group != 0) {
        GetGroup(value);
        m.GetFaderX(tag);
    }
    sendCurrent();
    StatusFaderOut();
    DisplayFaderValue(tag, m.CurrentStrip.FaderSendType == ProgramChangeStatus
                               ? m.CurrentStrip.FaderController
                               : m.CurrentStrip.FaderValue);
    m.PutFaderX(tag);
}

void FaderSection::GetGroup(int value)
{
    MixerModel& m = m_ctx.model;
    const std::int32_t group = m.CurrentStrip.Group;
    // Every member, the moved strip included, takes the position its own
    // fader holds after the write (ranges may differ) and sends it.
    for (int s = 0; s < StripCount; ++s) {
        if (m.Strips[std::size_t(s)].Group != group)
            continue;
        m_faders[std::size_t(s)]->setCurrentValue(value);
        MoveGroup(m_faders[std::size_t(s)]);
    }
}

void FaderSection::MoveGroup(TQXSlider* fader)
{
    MixerModel& m = m_ctx.model;
    const int tag = fader->tag();
    m.GetFaderX(tag);
    const int v = fader->CurrentValue();
    if (m.CurrentStrip.FaderSendType == ProgramChangeStatus)
        m.CurrentStrip.FaderController = v;
    else
        m.CurrentStrip.FaderValue = v;
    DisplayFaderValue(tag, v);
    sendCurrent();
    m.PutFaderX(tag);
}

void FaderSection::DisplayFaderValue(int tag, int value)
{
    if (tag >= 0 && tag < StripCount)
        m_displays[std::size_t(tag)]->setString_(QString::number(value));
}

void FaderSection::StatusFaderOut()
{
    const QString text = StatusTexts::fader(m_ctx.model.CurrentStrip);
    if (!text.isNull())
        m_ctx.status.show(text);
}

void FaderSection::FaderHintsUpdate()
{
    for (int s = 0; s < StripCount; ++s)
        m_faders[std::size_t(s)]->setToolTip(m_ctx.model.ChannelLabels[std::size_t(s)]);
}

void FaderSection::resetControls(int selector)
{
    if (selector != 1 && selector != 3)
        return;
    for (TQXSlider* f : m_faders) {
        f->setMaximumValue(FaderMaxDefault);
        f->setMinimumValue(FaderMinDefault);
    }
}

void FaderSection::updateControls(int selector)
{
    if (selector != 3)
        return;
    for (int s = 0; s < StripCount; ++s) {
        const StripSettings& r = m_ctx.model.Strips[std::size_t(s)];
        TQXSlider* f = m_faders[std::size_t(s)];
        f->setCurrentValue(r.FaderValue);
        m_displays[std::size_t(s)]->setString_(QString::number(r.FaderValue));
        if (r.Muted == 0)
            m_ctx.output.send(r.FaderSendType, r.MidiChannel, r.FaderController, f->CurrentValue());
    }
}
