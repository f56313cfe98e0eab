/*
 * Builds the sixteen faders and their value displays on a panel and turns fader moves into MIDI
 * sends through the context's model, output and status line. Nearly every handler follows one
 * pattern: GetFaderX(tag) loads a strip into the model's CurrentStrip, the handler edits that
 * copy, and PutFaderX(tag) writes it back. Anything that loads another strip in between must be
 * followed by a fresh GetFaderX of the first one. One popup menu serves all faders: opening it
 * stores the fader's tag, and its actions then edit that strip's send type, channel, controller,
 * label or range. resetControls and updateControls answer the console's numbered selectors.
 */
#include "FaderSection.h"

#include "FaderPopupMenu.h"
#include "MixerConsole.h"
#include "MixerModel.h"
#include "TCtrlBox.h"
#include "TLabelBox.h"
#include "TValBox.h"
#include "StatusLine.h"
#include "StatusTexts.h"
#include "StripOutput.h"
#include "TQXEdit.h"
#include "TQXSlider.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// Horizontal spacing in pixels between neighbouring strips; strip s sits at x = 16 + 40·s, so
// strip 15 is at 616.
constexpr int Pitch = 40;
} // namespace

FaderSection::FaderSection(ConsoleContext context, QWidget* panel)
    : QObject(panel), m_ctx(context), m_popup(new FaderPopupMenu(panel))
{
    connect(m_popup->Controller1, &QAction::triggered, this, &FaderSection::Controller1Click);
    connect(m_popup->ProgramChange1, &QAction::triggered, this, &FaderSection::ProgramChange1Click);
    connect(m_popup->SetControllerNumber1, &QAction::triggered, this,
            &FaderSection::SetControllerNumber1Click);
    // k runs 1..16 and indexes channelItems at k-1, so the first item calls MidiChannelClick(1).
    for (int k = 1; k <= 16; ++k)
        connect(m_popup->channelItems[std::size_t(k - 1)], &QAction::triggered, this,
                [this, k] { MidiChannelClick(k); });
    connect(m_popup->ChannelLabel1, &QAction::triggered, this, &FaderSection::ChannelLabel1Click);
    connect(m_popup->SetMax1, &QAction::triggered, this, &FaderSection::SetMax1Click);
    connect(m_popup->SetMin1, &QAction::triggered, this, &FaderSection::SetMin1Click);

    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("D%1").arg(s));
        d->setGeometry(16 + Pitch * s, 356, 30, 17);
        d->setAccessibleName(QStringLiteral("Value %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;

        auto* f = new TQXSlider(panel);
        // Strips 0..9 are named Fader0..Fader9 and strips 10..15 FaderA..FaderF; s = 12 gives 'A'
        // + 2 = 'C'.
        f->setObjectName(s < 10 ? QStringLiteral("Fader%1").arg(s)
                                : QStringLiteral("Fader%1").arg(QChar('A' + s - 10)));
        // The tag is the strip index every handler uses to find the strip in the model and in the
        // arrays.
        f->setTag(s);
        f->setGeometry(16 + Pitch * s, 384, 31, 176);
        f->setRange(FaderMinDefault, FaderMaxDefault);
        f->setAccessibleName(QStringLiteral("Fader %1").arg(s + 1));
        // Both the reports while dragging and the one at release go to FaderScroll, so each one
        // sends.
        connect(f, &TQXSlider::OnValueChanging, this, &FaderSection::FaderScroll);
        connect(f, &TQXSlider::OnValueChanged, this, &FaderSection::FaderScroll);
        f->setContextMenuPolicy(Qt::CustomContextMenu);
        // The tag is recorded before the menu shows, so its actions act on the fader that was
        // right-clicked.
        connect(f, &QWidget::customContextMenuRequested, this, [this, f](const QPoint& pos) {
            FaderPopupMenuPopup(f);
            m_popup->popup(f->mapToGlobal(pos));
        });
        m_faders[std::size_t(s)] = f;
    }
}

void FaderSection::sendCurrent()
{
    const StripSettings& c = m_ctx.model.CurrentStrip;
    // Any non-zero Muted value suppresses the send; the model is still updated by the caller.
    if (c.Muted == 0)
        m_ctx.output.send(c.FaderSendType, c.MidiChannel, c.FaderController, c.FaderValue);
}

void FaderSection::FaderScroll(TQXSlider* sender, int value)
{
    MixerModel& m = m_ctx.model;
    const int tag = sender->tag();
    m.GetFaderX(tag);
    // A program-change fader carries its position as the program number in FaderController, so the
    // value goes to a different field; the display below reads from the same field.
    if (m.CurrentStrip.FaderSendType == ProgramChangeStatus)
        m.CurrentStrip.FaderController = value;
    else
        m.CurrentStrip.FaderValue = value;
    // GetGroup loads and stores every group member through CurrentStrip, so the moved strip is
    // loaded again before the status text, the display and PutFaderX use it.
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
        // Called only with a non-zero group, so strips in group 0 are never moved by another
        // strip.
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
    // A tag outside 0..15 changes no display.
    if (tag >= 0 && tag < StripCount)
        m_displays[std::size_t(tag)]->setString_(QString::number(value));
}

void FaderSection::StatusFaderOut()
{
    const QString text = StatusTexts::fader(m_ctx.model.CurrentStrip);
    // A null string shows nothing, but an empty non-null string still replaces the status line.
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
    // Only selectors 1 and 3 restore the default ranges; any other selector leaves the faders as
    // they are.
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
        // The display shows the stored value, while the send uses f->CurrentValue(), which is
        // whatever the fader holds after this write.
        f->setCurrentValue(r.FaderValue);
        m_displays[std::size_t(s)]->setString_(QString::number(r.FaderValue));
        if (r.Muted == 0)
            m_ctx.output.send(r.FaderSendType, r.MidiChannel, r.FaderController, f->CurrentValue());
    }
}

void FaderSection::FaderPopupMenuPopup(TQXSlider* p)
{
    m_popup->Tag = p->tag();
    m_ctx.status.show(QStringLiteral("Fader Settings"));
}

TQXSlider* FaderSection::popupFader() const
{
    // Clamped to 0..15 so that any Tag picks a fader; Tag -1 gives fader 0 and Tag 20 gives fader
    // 15.
    return m_faders[std::size_t(std::clamp(m_popup->Tag, 0, StripCount - 1))];
}

void FaderSection::Controller1Click()
{
    MixerModel& m = m_ctx.model;
    m.GetFaderX(m_popup->Tag);
    // Only a real switch restores the controller number saved when program change was chosen;
    // choosing control change again changes nothing.
    if (m.CurrentStrip.FaderSendType != ControlChangeStatus) {
        m.CurrentStrip.FaderSendType = ControlChangeStatus;
        m.CurrentStrip.FaderController = m.CurrentStrip.SavedFaderController;
        m_popup->SetControllerNumber1->setEnabled(true);
    }
    m.PutFaderX(m_popup->Tag);
}

void FaderSection::ProgramChange1Click()
{
    MixerModel& m = m_ctx.model;
    m.GetFaderX(m_popup->Tag);
    if (m.CurrentStrip.FaderSendType != ProgramChangeStatus) {
        // The controller number is saved before FaderController starts holding program values, so
        // Controller1Click can restore it.
        m.CurrentStrip.SavedFaderController = m.CurrentStrip.FaderController;
        m.CurrentStrip.FaderSendType = ProgramChangeStatus;
        m_popup->SetControllerNumber1->setEnabled(false);
    }
    m.PutFaderX(m_popup->Tag);
}

void FaderSection::MidiChannelClick(int k)
{
    MixerModel& m = m_ctx.model;
    m.GetFaderX(m_popup->Tag);
    // Menu items are numbered 1..16 and channels are stored 0..15, so item 10 stores 9.
    m.CurrentStrip.MidiChannel = k - 1;
    m.PutFaderX(m_popup->Tag);
}

QPoint FaderSection::popupPosition(int strip) const
{
    // Beside the fader: Fader0's place in the window, 40 pixels per strip.
    const QPoint fader0 = m_faders[0]->pos();
    // The popup sits 150 pixels below fader 0 and 40 pixels further right per strip; strip 3 lands
    // 120 pixels right of fader 0.
    return m_ctx.console.windowOrigin() + fader0 + QPoint(40 * strip, 150);
}

void FaderSection::SetControllerNumber1Click()
{
    const int t = m_popup->Tag;
    // The strip is loaded so that CurrentStrip holds its controller number for the spin box below.
    m_ctx.model.GetFaderX(t);
    TCtrlBox box(m_ctx.console.popupOwner(), m_ctx.model, QStringLiteral("Fader"), 0, t);
    box.move(popupPosition(t));
    box.Label1->setText(QStringLiteral("Controller for Fader: %1").arg(t + 1));
    box.SpinEdit1->setValue(m_ctx.model.CurrentStrip.FaderController);
    box.exec();
}

void FaderSection::ChannelLabel1Click()
{
    const int t = m_popup->Tag;
    // The callback refreshes every fader's tooltip after the label changes.
    TLabelBox box(m_ctx.console.popupOwner(), m_ctx.model, t, [this] { m_ctx.console.FaderHintsUpdate(); });
    box.move(popupPosition(t));
    box.Label1->setText(QStringLiteral("Label for Fader: %1").arg(t + 1));
    // The index is clamped like popupFader, so an out-of-range Tag still reads an existing label.
    box.Edit1->setText(m_ctx.model.ChannelLabels[std::size_t(std::clamp(t, 0, StripCount - 1))]);
    box.exec();
}

void FaderSection::setLimit(bool maximum)
{
    const int t = m_popup->Tag;
    TQXSlider* p = popupFader();
    TValBox box(m_ctx.console.popupOwner());
    box.move(popupPosition(t));
    box.Label1->setText((maximum ? QStringLiteral("Max Value for Fader: %1")
                                 : QStringLiteral("Min Value for Fader: %1"))
                            .arg(t + 1));
    box.SpinEdit1->setValue(maximum ? p->MaximumValue() : p->MinimumValue());
    // exec blocks until the modal dialog closes; after it returns, the spin box value becomes the
    // fader's new limit.
    box.exec();
    if (maximum)
        p->setMaximumValue(box.SpinEdit1->value());
    else
        p->setMinimumValue(box.SpinEdit1->value());
}

void FaderSection::SetMax1Click()
{
    setLimit(true);
}

void FaderSection::SetMin1Click()
{
    setLimit(false);
}

void FaderSection::ResetFaderValues1Click()
{
    // Selector 3 first resets the stored positions, then reloads the faders from the model and
    // sends them.
    m_ctx.console.ResetValuesToDefault(3);
    m_ctx.console.UpdateControls(3);
    m_ctx.status.show(QStringLiteral("Default Fader Positions"));
}

void FaderSection::SendFaderValues1Click()
{
    m_ctx.console.UpdateControls(3);
    m_ctx.status.show(QStringLiteral("Send finished (Fader)"));
}

void FaderSection::ResetMidiChannels1Click()
{
    m_ctx.console.ResetValuesToDefault(5);
    m_ctx.status.show(QStringLiteral("Default Midi Channels"));
}

void FaderSection::ResetLabels1Click()
{
    // Labels are reset in the model first, because the tooltips are read from ChannelLabels.
    m_ctx.model.FaderHintsInit();
    m_ctx.console.FaderHintsUpdate();
    m_ctx.status.show(QStringLiteral("Default Labels"));
}
