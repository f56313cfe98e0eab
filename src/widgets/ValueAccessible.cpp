/*
 * Exposes one integer value through Qt's value interface by calling the four Access callbacks, so
 * each control supplies only getters and a setter. Writes are clamped into minimum..maximum before
 * they reach the setter.
 */
#include "ValueAccessible.h"

#include <algorithm>

ValueAccessible::ValueAccessible(QWidget* widget, QAccessible::Role role, Access access)
    : QAccessibleWidget(widget, role), m_access(std::move(access))
{
}

void* ValueAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Casting to the value-interface base adjusts the pointer for multiple inheritance, so Qt
    // receives a correct interface pointer.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ValueAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(m_access.current());
    return QAccessibleWidget::text(t);
}

QVariant ValueAccessible::currentValue() const
{
    return m_access.current();
}

void ValueAccessible::setCurrentValue(const QVariant& value)
{
    const int low = m_access.minimum();
    // A maximum below the minimum collapses to the minimum, so std::clamp never gets low > high;
    // minimum 10 and maximum 3 always set 10.
    const int high = std::max(low, m_access.maximum());
    m_access.set(std::clamp(value.toInt(), low, high));
}

QVariant ValueAccessible::maximumValue() const
{
    return m_access.maximum();
}

QVariant ValueAccessible::minimumValue() const
{
    return m_access.minimum();
}
