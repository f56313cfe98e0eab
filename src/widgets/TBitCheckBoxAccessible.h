#pragma once

#include <QAccessibleWidget>

class TBitCheckBox;

// The bitmap check box as a check box: checkable, checked when its State is
// checked, mixed when grayed. Its press and toggle actions click it.
class TBitCheckBoxAccessible : public QAccessibleWidget
{
public:

    explicit TBitCheckBoxAccessible(TBitCheckBox* box);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TBitCheckBox* box() const;
};
