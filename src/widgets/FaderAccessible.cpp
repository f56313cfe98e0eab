/*
 * Exposes a TQXSlider to screen readers as a slider with a value interface. Reads go to the
 * fader's CurrentValue, MinimumValue and MaximumValue, and a write goes through setValue.
 */
#include "FaderAccessible.h"

#include "TQXSlider.h"

FaderAccessible::FaderAccessible(TQXSlider* f) : QAccessibleWidget(f, QAccessible::Slider) {}

TQXSlider* FaderAccessible::fader() const
{
    return static_cast<TQXSlider*>(widget());
}

void* FaderAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Handing out this object for ValueInterface is what lets a screen reader reach currentValue
    // and setCurrentValue; any other interface falls back to the widget's own.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString FaderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(fader()->CurrentValue());
    return QAccessibleWidget::text(t);
}

QVariant FaderAccessible::currentValue() const
{
    return fader()->CurrentValue();
}

void FaderAccessible::setCurrentValue(const QVariant& value)
{
    // QAbstractSlider::setValue reports through OnValueChanged like a key press.
    fader()->setValue(value.toInt());
}

QVariant FaderAccessible::maximumValue() const
{
    return fader()->MaximumValue();
}

QVariant FaderAccessible::minimumValue() const
{
    return fader()->MinimumValue();
}
