#include "KnobSection.h"

#include "ChannelStatusTexts.h"
#include "KnobPopupMenu.h"
#include "KnobPopupPlacement.h"
#include "MixerConsole.h"
#include "MixerModel.h"
#include "StatusLine.h"
#include "StripControlFactory.h"
#include "StripOutput.h"
#include "TCtrlBox.h"
#include "TQXEdit.h"
#include "TValBox.h"
#include "TXSpinSlider.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

int KnobSection::rowTop(int row)
{
    static constexpr std::array<int, KnobRows> tops{193, 156, 118, 80};
    return tops[std::size_t(row - 1)];
}

KnobSection::KnobSection(ConsoleContext context, QWidget* panel)
    : QObject(panel), m_ctx(context), m_popup(new KnobPopupMenu(panel))
{
    connect(m_popup->SetControllerNumber2, &QAction::triggered, this,
            &KnobSection::SetControllerNumber2Click);
    connect(m_popup->SetMax2, &QAction::triggered, this, &KnobSection::SetMax2Click);
    connect(m_popup->SetMin2, &QAction::triggered, this, &KnobSection::SetMin2Click);

    for (int k = 0; k < KnobCount; ++k) {
        const int strip = k % StripCount;
        const int row = knobRowOfTag(k);
        TXSpinSlider* knob = StripControlFactory::createKnob(k, panel);
        knob->move(KnobPopupPlacement::Knob0Left + KnobPopupPlacement::Pitch * strip, rowTop(row));
        connect(knob, &TXSpinSlider::OnPosChange, this, &KnobSection::KnobScroll);
        connect(knob, &QWidget::customContextMenuRequested, this, [this, knob](const QPoint& pos) {
            KnobPopupMenuPopup(knob);
            m_popup->popup(knob->mapToGlobal(pos));
        });
        m_knobs[std::size_t(k)] = knob;

        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("KnobL%1").arg(k));
        d->setGeometry(18 + 40 * strip, rowTop(row) + 19, 30, 17);
        d->setAccessibleName(QStringLiteral("Knob value %1").arg(k + 1));
        m_displays[std::size_t(k)] = d;
    }
}

void KnobSection::KnobScroll(TXSpinSlider* sender)
{
    MixerModel& m = m_ctx.model;
    const int tag = sender->tag();
    if (stripOfTag(tag) < 0)
        return;
    const int row = knobRowOfTag(tag);
    m.GetFaderX(tag);
    StripSettings& c = m.CurrentStrip;
    c.knobValue(row) = sender->Position();
    m_ctx.output.send(ControlChangeStatus, c.MidiChannel, c.knobController(row), c.knobValue(row));
    StatusKnobOut(sender, row);
    m.PutFaderX(tag);
}

void KnobSection::StatusKnobOut(TXSpinSlider* sender, int slot)
{
    const StripSettings& c = m_ctx.model.CurrentStrip;
    m_ctx.status.show(ChannelStatusTexts::knob(c, slot));
    const int tag = sender->tag();
    if (tag >= 0 && tag < KnobCount)
        m_displays[std::size_t(tag)]->setString_(QString::number(c.knobValue(slot)));
}

void KnobSection::updateControls(int selector)
{
    if (selector != 2)
        return;
    // Each position raises the knob's report, which sends through KnobScroll.
    for (int k = 0; k < KnobCount; ++k) {
        const StripSettings& r = m_ctx.model.Strips[std::size_t(k % StripCount)];
        m_knobs[std::size_t(k)]->setPosition(quint8(r.knobValue(knobRowOfTag(k)) & 0xFF));
    }
    for (int row = 1; row <= KnobRows; ++row) {
        for (int s = 0; s < StripCount; ++s) {
            const StripSettings& r = m_ctx.model.Strips[std::size_t(s)];
            m_ctx.output.send(ControlChangeStatus, r.MidiChannel, r.knobController(row), r.knobValue(row));
        }
    }
}

void KnobSection::KnobPopupMenuPopup(TXSpinSlider* p)
{
    m_popup->Tag = p->tag();
    m_ctx.status.show(QStringLiteral("Knob Settings"));
}

int KnobSection::popupKnob() const
{
    return std::clamp(m_popup->Tag, 0, KnobCount - 1);
}

QPoint KnobSection::popupPosition(int knob) const
{
    return KnobPopupPlacement::position(m_ctx.console.windowOrigin(), knob);
}

void KnobSection::SetControllerNumber2Click()
{
    const int k = popupKnob();
    const int row = knobRowOfTag(k);
    MixerModel& m = m_ctx.model;
    m.GetFaderX(k);
    // The popup stores the number into the row's controller of the working
    // copy when it closes.
    TCtrlBox box(m_ctx.console.popupOwner(), m, QStringLiteral("Knob"), row, k);
    box.move(popupPosition(k));
    box.Label1->setText(QStringLiteral("Controller for Knob: %1").arg(k + 1));
    box.SpinEdit1->setValue(m.CurrentStrip.knobController(row));
    box.exec();
    m.PutFaderX(k);
}

void KnobSection::setLimit(bool maximum)
{
    const int k = popupKnob();
    TXSpinSlider* knob = m_knobs[std::size_t(k)];
    TValBox box(m_ctx.console.popupOwner());
    box.move(popupPosition(k));
    box.Label1->setText(
        (maximum ? QStringLiteral("Max Value for Knob: %1") : QStringLiteral("Min Value for Knob: %1"))
            .arg(k + 1));
    box.SpinEdit1->setValue(maximum ? knob->Max() : knob->Min());
    box.exec();
    if (maximum)
        knob->setMax(quint8(box.SpinEdit1->value()));
    else
        knob->setMin(quint8(box.SpinEdit1->value()));
}

void KnobSection::SetMax2Click()
{
    setLimit(true);
}

void KnobSection::SetMin2Click()
{
    setLimit(false);
}

void KnobSection::ResetKnobValues1Click()
{
    m_ctx.console.ResetValuesToDefault(2);
    m_ctx.console.UpdateControls(2);
    m_ctx.status.show(QStringLiteral("Full Knob-reset done"));
}

void KnobSection::SendKnobValues1Click()
{
    m_ctx.console.UpdateControls(2);
    m_ctx.status.show(QStringLiteral("Send finished (All Knobs)"));
}
