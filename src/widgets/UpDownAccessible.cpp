/*
 * Exposes an UpDownControl to Qt accessibility as a spin box whose value is its Position, bounded
 * by Min and Max. A value set from assistive technology ends with the control's own stepUp.
 */
#include "UpDownAccessible.h"

#include "UpDownControl.h"

UpDownAccessible::UpDownAccessible(UpDownControl* c) : QAccessibleWidget(c, QAccessible::SpinBox) {}

UpDownControl* UpDownAccessible::control() const
{
    return static_cast<UpDownControl*>(widget());
}

void* UpDownAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString UpDownAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(control()->Position());
    return QAccessibleWidget::text(t);
}

QVariant UpDownAccessible::currentValue() const
{
    return control()->Position();
}

void UpDownAccessible::setCurrentValue(const QVariant& value)
{
    // Step towards the wanted value so the selector reports like a user's clicks.
    UpDownControl* c = control();
    // A requested value outside Min..Max is clamped first. Asking for the current value does
    // nothing.
    const int target = std::clamp(value.toInt(), c->Min(), c->Max());
    if (target == c->Position())
        return;
    // The position goes one below the target, or to Max when the target is Min, and stepUp makes
    // the final move. With Min 0 and Max 10, a request for 15 sets 9, then stepUp.
    c->setPosition(target - 1 < c->Min() ? c->Max() : target - 1);
    c->stepUp();
}

QVariant UpDownAccessible::maximumValue() const
{
    return control()->Max();
}

QVariant UpDownAccessible::minimumValue() const
{
    return control()->Min();
}
