#include "OscillatorSection.h"

#include "StripControlFactory.h"
#include "TBitCheckBox.h"

OscillatorSection::OscillatorSection(QWidget* panel) : QObject(panel)
{
    for (int s = 0; s < StripCount; ++s) {
        TBitCheckBox* b = StripControlFactory::createOscButton(s, panel);
        b->move(15 + 40 * s, 42);
        m_buttons[std::size_t(s)] = b;
    }
}
