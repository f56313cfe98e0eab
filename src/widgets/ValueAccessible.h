#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <functional>

// A control with one value that assistive technology can read and set:
// faders, knobs, pans and group selectors. Setting the value acts like the
// user's own move, so the control raises its usual event.
class ValueAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    struct Access
    {
        std::function<int()> current;
        std::function<int()> minimum;
        std::function<int()> maximum;
        std::function<void(int)> set; // given a value within minimum..maximum
    };

    ValueAccessible(QWidget* widget, QAccessible::Role role, Access access);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    Access m_access;
};
