/*
 * Builds each strip's fader and value display, sends fader moves and popup commands to the Mixer,
 * and repaints from Mixer::changed. The shared popup records its strip in Tag when it opens
 * (FaderPopupMenuPopup), and every popup handler reads it back through popupStrip, so Tag must be
 * set before an item fires. The limit, controller and label dialogs run modally at popupPosition.
 */
#include "FaderSection.h"

#include "StripPitch.h"

#include "FaderPopupMenu.h"
#include "Mixer.h"
#include "TCtrlBox.h"
#include "TLabelBox.h"
#include "TQXEdit.h"
#include "TQXSlider.h"
#include "TValBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace {
// Ten seconds, the time a fader's tooltip label stays up.
constexpr int HintMilliseconds = 10000;
} // namespace

FaderSection::FaderSection(Mixer& mixer, QWidget* panel)
    : QObject(panel), m_mixer(mixer), m_popup(new FaderPopupMenu(panel))
{
    // Set Controller Number is enabled only when the Mixer accepts control change for the strip,
    // and disabled when it accepts program change; a refused switch leaves the item as it was.
    connect(m_popup->Controller1, &QAction::triggered, this, [this] {
        if (m_mixer.useControlChange(popupStrip()))
            m_popup->SetControllerNumber1->setEnabled(true);
    });
    connect(m_popup->ProgramChange1, &QAction::triggered, this, [this] {
        if (m_mixer.useProgramChange(popupStrip()))
            m_popup->SetControllerNumber1->setEnabled(false);
    });
    connect(m_popup->SetControllerNumber1, &QAction::triggered, this,
            &FaderSection::SetControllerNumber1Click);
    for (int k = 1; k <= 16; ++k)
        connect(m_popup->channelItems[std::size_t(k - 1)], &QAction::triggered, this,
                [this, k] { m_mixer.setMidiChannel(popupStrip(), k - 1); });
    connect(m_popup->ChannelLabel1, &QAction::triggered, this, &FaderSection::ChannelLabel1Click);
    connect(m_popup->SetMax1, &QAction::triggered, this, &FaderSection::SetMax1Click);
    connect(m_popup->SetMin1, &QAction::triggered, this, &FaderSection::SetMin1Click);
    connect(m_popup->PlayTestNote1, &QAction::triggered, this,
            [this] { m_mixer.playTestNote(popupStrip()); });

    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("D%1").arg(s));
        d->setGeometry(16 + StripPitch * s, 356, 30, 17);
        d->setAccessibleName(QStringLiteral("Value %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;

        auto* f = new TQXSlider(panel);
        // Strips 0..9 are Fader0..Fader9 and later strips take letters, so strip 10 is FaderA and
        // strip 11 is FaderB.
        f->setObjectName(s < 10 ? QStringLiteral("Fader%1").arg(s)
                                : QStringLiteral("Fader%1").arg(QChar('A' + s - 10)));
        f->setGeometry(16 + StripPitch * s, 384, 31, 176);
        f->setAccessibleName(QStringLiteral("Fader %1").arg(s + 1));
        f->setToolTipDuration(HintMilliseconds);
        // Both the dragging signal and the final signal call moveFader, so the Mixer sees
        // intermediate values as well as the last one.
        const auto move = [this, s](TQXSlider*, int value) { m_mixer.moveFader(s, value); };
        connect(f, &TQXSlider::OnValueChanging, this, move);
        connect(f, &TQXSlider::OnValueChanged, this, move);
        f->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(f, &QWidget::customContextMenuRequested, this, [this, f, s](const QPoint& pos) {
            // Tag is set before the menu opens, so any item picked from it acts on this strip.
            FaderPopupMenuPopup(s);
            // The menu's right edge at the pointer.
            const QPoint at = f->mapToGlobal(pos);
            m_popup->popup(at - QPoint(m_popup->sizeHint().width(), 0));
        });
        m_faders[std::size_t(s)] = f;
        showFader(s);
        showHint(s);
    }
    connect(&m_mixer, &Mixer::changed, this, &FaderSection::show);
}

void FaderSection::show(int strip, MixerAspect aspect)
{
    if (aspect != MixerAspect::Faders && aspect != MixerAspect::FaderLimits && aspect != MixerAspect::Labels
        && aspect != MixerAspect::All)
        return;
    // A negative strip walks every strip, otherwise only that one. Labels repaints just the hint;
    // the other accepted aspects, All included, repaint the fader and display but not the hint.
    for (int s = strip < 0 ? 0 : strip; s < (strip < 0 ? StripCount : strip + 1); ++s) {
        if (aspect == MixerAspect::Labels)
            showHint(s);
        else
            showFader(s);
    }
}

void FaderSection::showFader(int s)
{
    const Mixer::Fader& state = m_mixer.fader(s);
    TQXSlider* f = m_faders[std::size_t(s)];
    // The limits are written only when one differs, and before the position, so the position is
    // applied against the current range.
    if (f->MinimumValue() != state.minimum || f->MaximumValue() != state.maximum) {
        f->setMinimumValue(state.minimum);
        f->setMaximumValue(state.maximum);
    }
    f->setCurrentValue(state.position);
    if (!state.display.isNull())
        m_displays[std::size_t(s)]->setString_(state.display);
}

void FaderSection::showHint(int s)
{
    m_faders[std::size_t(s)]->setToolTip(m_mixer.channelLabel(s));
}

void FaderSection::FaderPopupMenuPopup(int strip)
{
    m_popup->Tag = strip;
    m_mixer.status().show(QStringLiteral("Fader Settings"));
}

int FaderSection::popupStrip() const
{
    // Clamped to 0..StripCount-1, so an unset or out-of-range Tag still indexes a real strip.
    return std::clamp(m_popup->Tag, 0, StripCount - 1);
}

QPoint FaderSection::popupPosition(int strip) const
{
    // Beside the fader: Fader0's place in the window, 40 pixels per strip.
    const QPoint fader0 = m_faders[0]->pos();
    // The box drops 150 px below Fader0's place, offset from the window frame's top-left; strip 3
    // lands 120 px right of strip 0.
    return m_faders[0]->window()->frameGeometry().topLeft() + fader0 + QPoint(40 * strip, 150);
}

void FaderSection::SetControllerNumber1Click()
{
    const int t = popupStrip();
    // The box applies its value through the callback, so nothing is read back here after exec.
    TCtrlBox box(m_faders[0]->window(), [this, t](int v) { m_mixer.setFaderController(t, v); });
    box.move(popupPosition(t));
    box.Label1->setText(QStringLiteral("Controller for Fader: %1").arg(t + 1));
    box.SpinEdit1->setValue(m_mixer.strip(t).FaderController);
    box.exec();
}

void FaderSection::ChannelLabel1Click()
{
    const int t = popupStrip();
    TLabelBox box(m_faders[0]->window(), [this, t](const QString& label) { m_mixer.setChannelLabel(t, label); });
    box.move(popupPosition(t));
    box.Label1->setText(QStringLiteral("Label for Fader: %1").arg(t + 1));
    box.Edit1->setText(m_mixer.channelLabel(t));
    box.exec();
}

void FaderSection::setLimit(bool maximum)
{
    const int t = popupStrip();
    const Mixer::Fader& state = m_mixer.fader(t);
    TValBox box(m_faders[0]->window());
    box.move(popupPosition(t));
    box.Label1->setText((maximum ? QStringLiteral("Max Value for Fader: %1")
                                 : QStringLiteral("Min Value for Fader: %1"))
                            .arg(t + 1));
    // The box opens on the current limit, so accepting it unchanged writes the same value back.
    box.SpinEdit1->setValue(maximum ? state.maximum : state.minimum);
    if (box.exec() != QDialog::Accepted)
        return; // left with Escape: the limit stays
    if (maximum)
        m_mixer.setFaderMaximum(t, box.SpinEdit1->value());
    else
        m_mixer.setFaderMinimum(t, box.SpinEdit1->value());
}

void FaderSection::SetMax1Click()
{
    setLimit(true);
}

void FaderSection::SetMin1Click()
{
    setLimit(false);
}
