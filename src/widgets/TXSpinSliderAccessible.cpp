/*
 * Exposes a TXSpinSlider to Qt accessibility as a dial with a value interface. The factory is
 * registered once and builds this interface only for objects named and castable as TXSpinSlider.
 * The value is the knob's Position. Setting it goes through setPosition, so it redraws and raises
 * OnPosChange.
 */
#include "TXSpinSliderAccessible.h"

#include "TXSpinSlider.h"

#include <QAccessible>

#include <algorithm>

namespace {
QAccessibleInterface* create(const QString& className, QObject* object)
{
    // Any other class or a failed cast yields nullptr, leaving the object to other factories.
    if (className == QLatin1String("TXSpinSlider"))
        if (auto* widget = qobject_cast<TXSpinSlider*>(object))
            return new TXSpinSliderAccessible(widget);
    return nullptr;
}
} // namespace

void TXSpinSliderAccessible::install()
{
    // A function-local static runs the registration once however often install is called.
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    Q_UNUSED(installed);
}

TXSpinSliderAccessible::TXSpinSliderAccessible(TXSpinSlider* knob)
    : QAccessibleWidget(knob, QAccessible::Dial)
{
}

TXSpinSlider* TXSpinSliderAccessible::knob() const
{
    return static_cast<TXSpinSlider*>(widget());
}

void* TXSpinSliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TXSpinSliderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(knob()->Position());
    return QAccessibleWidget::text(t);
}

QVariant TXSpinSliderAccessible::currentValue() const
{
    return int(knob()->Position());
}

void TXSpinSliderAccessible::setCurrentValue(const QVariant& value)
{
    // A turn by hand reaches exactly the values between the two stops.
    const int low = std::min(knob()->Min(), knob()->Max());
    // Max may lie below Min, so the bounds are ordered before clamping. With Min 100 and Max 20, a
    // request for 5 becomes 20 and one for 300 becomes 100.
    const int high = std::max(knob()->Min(), knob()->Max());
    knob()->setPosition(quint8(std::clamp(value.toInt(), low, high)));
}

QVariant TXSpinSliderAccessible::maximumValue() const
{
    return int(knob()->Max());
}

QVariant TXSpinSliderAccessible::minimumValue() const
{
    return int(knob()->Min());
}

QVariant TXSpinSliderAccessible::minimumStepSize() const
{
    return 1;
}
