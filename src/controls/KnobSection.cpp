/*
 * Creates the knobs and their displays in four rows per strip, sends each knob turn to the Mixer
 * and repaints from Mixer::changed. Knob k belongs to strip k % StripCount and to row
 * knobRowOfTag(k). The popup handlers read the knob from the popup's Tag, which is set when the
 * menu opens.
 */
#include "KnobSection.h"

#include "KnobPopupMenu.h"
#include "KnobPopupPlacement.h"
#include "Mixer.h"
#include "StripControlFactory.h"
#include "TCtrlBox.h"
#include "TQXEdit.h"
#include "TValBox.h"
#include "TXSpinSlider.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

int KnobSection::rowTop(int row)
{
    // Indexed by row - 1, so row must be 1..4; row 1 sits lowest at y 193, and each higher row is
    // 37 or 38 px above the one below.
    static constexpr std::array<int, KnobRows> tops{193, 156, 118, 80};
    return tops[std::size_t(row - 1)];
}

KnobSection::KnobSection(Mixer& mixer, QWidget* panel)
    : QObject(panel), m_mixer(mixer), m_popup(new KnobPopupMenu(panel))
{
    connect(m_popup->SetControllerNumber2, &QAction::triggered, this,
            &KnobSection::SetControllerNumber2Click);
    connect(m_popup->SetMax2, &QAction::triggered, this, &KnobSection::SetMax2Click);
    connect(m_popup->SetMin2, &QAction::triggered, this, &KnobSection::SetMin2Click);

    for (int k = 0; k < KnobCount; ++k) {
        const int strip = k % StripCount;
        const int row = knobRowOfTag(k);
        TXSpinSlider* knob = StripControlFactory::createKnob(k, panel);
        // Columns reuse the popup placement's left edge and pitch, so strip 2 sits at x 23 + 80 =
        // 103.
        knob->move(KnobPopupPlacement::Knob0Left + KnobPopupPlacement::Pitch * strip, rowTop(row));
        connect(knob, &TXSpinSlider::OnPosChange, this,
                [this, k](TXSpinSlider* sender) { m_mixer.turnKnob(k, sender->Position()); });
        connect(knob, &QWidget::customContextMenuRequested, this, [this, knob, k](const QPoint& pos) {
            KnobPopupMenuPopup(k);
            m_popup->popup(knob->mapToGlobal(pos));
        });
        m_knobs[std::size_t(k)] = knob;

        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("KnobL%1").arg(k));
        // Each display sits 19 px below its row's top and 5 px left of its knob (18 against 23).
        d->setGeometry(18 + 40 * strip, rowTop(row) + 19, 30, 17);
        d->setAccessibleName(QStringLiteral("Knob value %1").arg(k + 1));
        m_displays[std::size_t(k)] = d;
        showKnob(k);
    }
    connect(&m_mixer, &Mixer::changed, this, &KnobSection::show);
}

void KnobSection::show(int strip, MixerAspect aspect)
{
    if (aspect != MixerAspect::Knobs && aspect != MixerAspect::KnobLimits && aspect != MixerAspect::All)
        return;
    for (int k = 0; k < KnobCount; ++k)
        if (strip < 0 || k % StripCount == strip)
            showKnob(k);
}

void KnobSection::showKnob(int k)
{
    const Mixer::Knob& state = m_mixer.knob(k);
    TXSpinSlider* knob = m_knobs[std::size_t(k)];
    knob->setMin(state.minimum);
    knob->setMax(state.maximum);
    // The position is written only when it differs, and with signals blocked, so a repaint never
    // emits OnPosChange and never sends the value back to the Mixer as a turn.
    if (knob->Position() != state.position) {
        // Showing the Mixer's value is not a turn.
        const QSignalBlocker quiet(knob);
        knob->setPosition(state.position);
    }
    if (!state.display.isNull())
        m_displays[std::size_t(k)]->setString_(state.display);
}

void KnobSection::KnobPopupMenuPopup(int k)
{
    m_popup->Tag = k;
    m_mixer.status().show(QStringLiteral("Knob Settings"));
}

int KnobSection::popupKnob() const
{
    // Clamped into 0..KnobCount-1, so any Tag indexes an existing knob.
    return std::clamp(m_popup->Tag, 0, KnobCount - 1);
}

QPoint KnobSection::popupPosition(int knob) const
{
    // For example, knob StripCount + 2 (row index 1, column 2) opens 103 px right and 233 px below
    // the frame's top-left.
    return KnobPopupPlacement::position(m_knobs[0]->window()->frameGeometry().topLeft(), knob);
}

void KnobSection::SetControllerNumber2Click()
{
    const int k = popupKnob();
    TCtrlBox box(m_knobs[0]->window(), [this, k](int v) { m_mixer.setKnobController(k, v); });
    box.move(popupPosition(k));
    box.Label1->setText(QStringLiteral("Controller for Knob: %1").arg(k + 1));
    // The starting value is strip k % StripCount's controller for the knob's row, not a value held
    // per knob.
    box.SpinEdit1->setValue(m_mixer.strip(k % StripCount).knobController(knobRowOfTag(k)));
    box.exec();
}

void KnobSection::setLimit(bool maximum)
{
    const int k = popupKnob();
    const Mixer::Knob& state = m_mixer.knob(k);
    TValBox box(m_knobs[0]->window());
    box.move(popupPosition(k));
    box.Label1->setText(
        (maximum ? QStringLiteral("Max Value for Knob: %1") : QStringLiteral("Min Value for Knob: %1"))
            .arg(k + 1));
    // The box opens on the knob's current limit, so accepting it unchanged rewrites the same
    // value.
    box.SpinEdit1->setValue(maximum ? state.maximum : state.minimum);
    if (box.exec() != QDialog::Accepted)
        return; // left with Escape: the limit stays
    if (maximum)
        m_mixer.setKnobMaximum(k, box.SpinEdit1->value());
    else
        m_mixer.setKnobMinimum(k, box.SpinEdit1->value());
}

void KnobSection::SetMax2Click()
{
    setLimit(true);
}

void KnobSection::SetMin2Click()
{
    setLimit(false);
}
