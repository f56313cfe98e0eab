#include "KnobSection.h"

#include "StripControlFactory.h"
#include "TQXEdit.h"
#include "TXSpinSlider.h"

int KnobSection::rowTop(int row)
{
    static constexpr std::array<int, KnobRows> tops{193, 156, 118, 80};
    return tops[std::size_t(row - 1)];
}

KnobSection::KnobSection(ConsoleContext context, QWidget* panel) : QObject(panel), m_ctx(context)
{
    for (int k = 0; k < KnobCount; ++k) {
        const int strip = k % StripCount;
        const int row = knobRowOfTag(k);
        TXSpinSlider* knob = StripControlFactory::createKnob(k, panel);
        knob->move(23 + 40 * strip, rowTop(row));
        m_knobs[std::size_t(k)] = knob;

        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("KnobL%1").arg(k));
        d->setGeometry(18 + 40 * strip, rowTop(row) + 19, 30, 17);
        d->setAccessibleName(QStringLiteral("Knob value %1").arg(k + 1));
        m_displays[std::size_t(k)] = d;
    }
}

void KnobSection::updateControls(int /*selector*/)
{
    // The knobs themselves arrive with the knob widgets.
}

void KnobSection::ResetKnobValues1Click() {}
void KnobSection::SendKnobValues1Click() {}
