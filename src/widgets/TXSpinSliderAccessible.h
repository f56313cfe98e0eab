#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class TXSpinSlider;

// The knob as a dial whose value is its Position. Setting the value turns
// the knob like the user would, within Min..Max, and raises OnPosChange.
class TXSpinSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // Registers the interface with Qt's accessibility; idempotent.
    static void install();

    explicit TXSpinSliderAccessible(TXSpinSlider* knob);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TXSpinSlider* knob() const;
};
