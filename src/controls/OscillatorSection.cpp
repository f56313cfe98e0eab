/*
 * Builds one oscillator toggle per strip along the panel and keeps it in step with the Mixer: a
 * click calls Mixer::switchOscillator, and each Mixer::changed signal for the Oscillators aspect
 * reads oscillatorOn back into the buttons. A right-click on a button first stores that button's
 * strip in the shared popup's Tag, then shows the popup, so the popup's one action knows which
 * strip to edit. That action opens a modal TOscBox seeded from the Mixer, and each change the box
 * applies goes back through Mixer::setOscSettings for that strip.
 */
#include "OscillatorSection.h"

#include "Mixer.h"
#include "OscPopupMenu.h"
#include "StripControlFactory.h"
#include "TBitCheckBox.h"
#include "TOscBox.h"

#include <QAction>

#include <algorithm>

OscillatorSection::OscillatorSection(Mixer& mixer, QWidget* panel)
    : QObject(panel), m_mixer(mixer), m_popup(new OscPopupMenu(panel))
{
    connect(m_popup->OscillatorSettings1, &QAction::triggered, this,
            &OscillatorSection::OscillatorSettings1Click);
    for (int s = 0; s < StripCount; ++s) {
        TBitCheckBox* b = StripControlFactory::createOscButton(s, panel);
        // Buttons sit 40 pixels apart from x 15, so strip 3 lands at x 135, y 42;
        // TOscBox::position uses the same 15, 42 and 40 to open its box below the button.
        b->move(15 + 40 * s, 42);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &TBitCheckBox::OnClick, this,
                [this, s](TBitCheckBox* sender) { m_mixer.switchOscillator(s, sender->Checked()); });
        connect(b, &QWidget::customContextMenuRequested, this, [this, b, s](const QPoint& pos) {
            // Runs before popup() so Tag already names this strip when the menu's action fires.
            OscPopupMenuPopup(s);
            m_popup->popup(b->mapToGlobal(pos));
        });
        m_buttons[std::size_t(s)] = b;
        showStrip(s);
    }
    connect(&m_mixer, &Mixer::changed, this, &OscillatorSection::show);
}

void OscillatorSection::setOscillatorsEnabled(bool enabled)
{
    for (TBitCheckBox* b : m_buttons)
        b->setEnabled(enabled);
    m_popup->OscillatorSettings1->setEnabled(enabled);
}

void OscillatorSection::show(int strip, MixerAspect aspect)
{
    if (aspect != MixerAspect::Oscillators)
        return;
    // A non-negative strip means one strip changed; a negative one refreshes every strip.
    if (strip >= 0)
        return showStrip(strip);
    for (int s = 0; s < StripCount; ++s)
        showStrip(s);
}

void OscillatorSection::showStrip(int s)
{
    m_buttons[std::size_t(s)]->setChecked(m_mixer.oscillatorOn(s));
}

void OscillatorSection::OscPopupMenuPopup(int t)
{
    m_popup->Tag = t;
    m_mixer.status().show(QStringLiteral("Oscillator Settings"));
}

QPoint OscillatorSection::settingsPosition(int t) const
{
    return TOscBox::position(m_buttons[0]->window()->frameGeometry().topLeft(), t);
}

void OscillatorSection::OscillatorSettings1Click()
{
    // Clamped so a Tag outside 0..StripCount-1 still opens the box of an existing strip.
    const int t = std::clamp(m_popup->Tag, 0, StripCount - 1);
    TOscBox box(m_buttons[0]->window(), t, m_mixer.oscSettings(t),
                [this, t](const OscSettings& settings) { m_mixer.setOscSettings(t, settings); });
    box.move(settingsPosition(t));
    // The box lives on the stack; exec blocks until it closes, and its apply callback has already
    // reached the Mixer by then.
    box.exec();
}
