/*
 * Exposes a TRangeSlider to Qt accessibility as a slider with a value interface. The factory is
 * registered once and builds this interface only for objects whose class name is TRangeSlider and
 * that cast to it. The value read and set is the slider's MinPosition. Its upper limit is
 * MaxPosition capped by Max when SafeValues is on, otherwise Max.
 */
#include "TRangeSliderAccessible.h"

#include "TRangeSlider.h"

#include <QAccessible>

#include <algorithm>

namespace {
QAccessibleInterface* create(const QString& className, QObject* object)
{
    // Returning nullptr for any other class or a failed cast leaves the object to other factories.
    if (className == QLatin1String("TRangeSlider"))
        if (auto* widget = qobject_cast<TRangeSlider*>(object))
            return new TRangeSliderAccessible(widget);
    return nullptr;
}
} // namespace

void TRangeSliderAccessible::install()
{
    // A function-local static is initialised once, so repeated install calls register the factory
    // a single time.
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    Q_UNUSED(installed);
}

TRangeSliderAccessible::TRangeSliderAccessible(TRangeSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider)
{
}

TRangeSlider* TRangeSliderAccessible::slider() const
{
    return static_cast<TRangeSlider*>(widget());
}

void* TRangeSliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TRangeSliderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(slider()->MinPosition());
    return QAccessibleWidget::text(t);
}

QVariant TRangeSliderAccessible::currentValue() const
{
    return slider()->MinPosition();
}

void TRangeSliderAccessible::setCurrentValue(const QVariant& value)
{
    // std::clamp needs its low bound not above its high one, so high is raised to Min. With Min 0,
    // Max 100, MaxPosition 40 and SafeValues on, a request for 70 lands on 40.
    const int high = std::max(slider()->Min(), maximumValue().toInt());
    slider()->setMinPosition(std::clamp(value.toInt(), slider()->Min(), high));
}

QVariant TRangeSliderAccessible::maximumValue() const
{
    return slider()->SafeValues() ? std::min(slider()->MaxPosition(), slider()->Max())
                                  : slider()->Max();
}

QVariant TRangeSliderAccessible::minimumValue() const
{
    return slider()->Min();
}

QVariant TRangeSliderAccessible::minimumStepSize() const
{
    return 1;
}
