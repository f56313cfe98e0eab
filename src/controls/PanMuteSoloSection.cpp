/*
 * Creates each strip's mute, solo and pan controls in one column per strip and routes their clicks
 * and drags to Mixer::mute, solo and pan. The controls are not set from their own clicks; instead
 * Mixer::changed for the Pans, Mutes or Solos aspect re-reads the Mixer's StripControls into them,
 * so whatever the Mixer decides, on the clicked strip or on others, is what shows.
 */
#include "PanMuteSoloSection.h"

#include "StripPitch.h"

#include "Mixer.h"
#include "StripControlFactory.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"

#include <QSignalBlocker>


PanMuteSoloSection::PanMuteSoloSection(Mixer& mixer, QWidget* panel) : QObject(panel), m_mixer(mixer)
{
    for (int s = 0; s < StripCount; ++s) {
        TBitCheckBox* mute = StripControlFactory::createMuteButton(s, panel);
        // Columns are StripPitch (40) apart: strip 2's mute is at x 95; the pan sits two pixels
        // further left at x 93.
        mute->move(15 + StripPitch * s, 290);
        connect(mute, &TBitCheckBox::OnClick, this,
                [this, s](TBitCheckBox* sender) { m_mixer.mute(s, sender->Checked()); });
        m_mutes[std::size_t(s)] = mute;
        TBitCheckBox* solo = StripControlFactory::createSoloButton(s, panel);
        solo->move(15 + StripPitch * s, 307);
        connect(solo, &TBitCheckBox::OnClick, this,
                [this, s](TBitCheckBox* sender) { m_mixer.solo(s, sender->Checked()); });
        m_solos[std::size_t(s)] = solo;
        TRangeSlider* pan = StripControlFactory::createPan(s, panel);
        pan->move(13 + StripPitch * s, 325);
        connect(pan, &TRangeSlider::OnMinChange, this,
                [this, s](TRangeSlider* sender) { m_mixer.pan(s, sender->MinPosition()); });
        m_pans[std::size_t(s)] = pan;
        // Each control starts from the Mixer's state before the changed signal is connected.
        for (MixerAspect a : {MixerAspect::Pans, MixerAspect::Mutes, MixerAspect::Solos})
            showStrip(s, a);
    }
    connect(&m_mixer, &Mixer::changed, this, &PanMuteSoloSection::show);
}

void PanMuteSoloSection::show(int strip, MixerAspect aspect)
{
    if (aspect != MixerAspect::Pans && aspect != MixerAspect::Mutes && aspect != MixerAspect::Solos)
        return;
    // A negative strip refreshes that aspect on all strips.
    if (strip >= 0)
        return showStrip(strip, aspect);
    for (int s = 0; s < StripCount; ++s)
        showStrip(s, aspect);
}

void PanMuteSoloSection::showStrip(int s, MixerAspect aspect)
{
    const Mixer::StripControls& c = m_mixer.controls(s);
    switch (aspect) {
    case MixerAspect::Pans: {
        // Showing the Mixer's value is not a move.
        const QSignalBlocker quiet(m_pans[std::size_t(s)]);
        m_pans[std::size_t(s)]->setMinPosition(c.panPosition);
        break;
    }
    // muteLit and soloLit are the Mixer's lights, which can differ from what was just clicked.
    case MixerAspect::Mutes: m_mutes[std::size_t(s)]->setChecked(c.muteLit); break;
    case MixerAspect::Solos: m_solos[std::size_t(s)]->setChecked(c.soloLit); break;
    default: break;
    }
}
