#pragma once

#include <QAccessibleWidget>

class TQXEdit;

// An LCD display reads as static text whose value is what it shows.
class LcdAccessible : public QAccessibleWidget
{
public:
    explicit LcdAccessible(TQXEdit* lcd);
    QString text(QAccessible::Text t) const override;
};
