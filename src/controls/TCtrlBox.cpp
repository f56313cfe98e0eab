#include "TCtrlBox.h"

#include "MixerModel.h"

#include <QPushButton>
#include <QSpinBox>

TCtrlBox::TCtrlBox(QWidget* owner, MixerModel& model, QString controllerBoxTarget,
                   int knobControllerSlot, int faderTag)
    : ValuePopup(owner, QSize(127, 46), QStringLiteral("Controller")), SpinEdit1(new QSpinBox(this)),
      m_model(model), m_target(std::move(controllerBoxTarget)), m_knobSlot(knobControllerSlot),
      m_faderTag(faderTag)
{
    setObjectName(QStringLiteral("CtrlBox"));
    SpinEdit1->setRange(0, 126);
    SpinEdit1->setAccessibleName(QStringLiteral("Controller"));
    placeEntry(SpinEdit1);
    setTabOrder(Button1, SpinEdit1);
}

void TCtrlBox::done(int result)
{
    FormClose();
    ValuePopup::done(result);
}

void TCtrlBox::FormClose()
{
    const int v = SpinEdit1->value();
    if (m_target == QLatin1String("Fader")) {
        m_model.CurrentStrip.FaderController = v;
        m_model.PutFaderX(m_faderTag);
    } else if (m_target == QLatin1String("Knob") && m_knobSlot >= 1 && m_knobSlot <= KnobRows) {
        m_model.CurrentStrip.knobController(m_knobSlot) = v;
    }
}
