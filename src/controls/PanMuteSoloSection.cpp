#include "PanMuteSoloSection.h"

#include "StripControlFactory.h"
#include "TBitCheckBox.h"
#include "TRangeSlider.h"

PanMuteSoloSection::PanMuteSoloSection(ConsoleContext context, QWidget* panel)
    : QObject(panel), m_ctx(context)
{
    for (int s = 0; s < StripCount; ++s) {
        TBitCheckBox* mute = StripControlFactory::createMuteButton(s, panel);
        mute->move(15 + 40 * s, 290);
        m_mutes[std::size_t(s)] = mute;
        TBitCheckBox* solo = StripControlFactory::createSoloButton(s, panel);
        solo->move(15 + 40 * s, 307);
        m_solos[std::size_t(s)] = solo;
        TRangeSlider* pan = StripControlFactory::createPan(s, panel);
        pan->move(13 + 40 * s, 325);
        m_pans[std::size_t(s)] = pan;
    }
}

void PanMuteSoloSection::updateControls(int /*selector*/)
{
}

void PanMuteSoloSection::CenterPanning1Click() {}
void PanMuteSoloSection::SendPanValues1Click() {}
void PanMuteSoloSection::Muteall1Click() {}
void PanMuteSoloSection::Unmuteall1Click() {}
