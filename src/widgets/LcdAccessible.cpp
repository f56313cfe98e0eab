/*
 * Reads a TQXEdit as static text: Value and Description both return String_(), so a screen reader
 * that asks for either hears what the display shows.
 */
#include "LcdAccessible.h"

#include "TQXEdit.h"

LcdAccessible::LcdAccessible(TQXEdit* lcd) : QAccessibleWidget(lcd, QAccessible::StaticText) {}

QString LcdAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return static_cast<TQXEdit*>(widget())->String_();
    if (t == QAccessible::Description)
        return static_cast<TQXEdit*>(widget())->String_();
    return QAccessibleWidget::text(t);
}
