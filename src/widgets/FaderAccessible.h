#pragma once

#include <QAccessibleWidget>

class TQXSlider;

// Value interface of a fader: a screen reader reads the position and can set
// it, which acts like a user's move.
class FaderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit FaderAccessible(TQXSlider* fader);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    TQXSlider* fader() const;
};
