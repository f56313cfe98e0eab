#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class TRangeSlider;

// The range slider as a slider whose value is MinPosition, the one a pan
// uses. Setting the value moves the minimum thumb like a drag would, within
// the range the thumb may reach, and raises OnMinChange and OnChange.
class TRangeSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // Registers the interface with Qt's accessibility; idempotent.
    static void install();

    explicit TRangeSliderAccessible(TRangeSlider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TRangeSlider* slider() const;
};
