#include "StatusLineView.h"

#include "StatusLine.h"

#include <QAccessible>

StatusLineView::StatusLineView(StatusLine& status, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusText"));
    setTextFormat(Qt::PlainText);
    setAccessibleDescription(QStringLiteral("Status"));
    connect(&status, &StatusLine::textChanged, this, &StatusLineView::showText);
    showText(status.text());
}

void StatusLineView::showText(const QString& text)
{
    setText(text);
    if (QAccessible::isActive()) {
        // The label's name is its text; say that it changed, and that the
        // whole line is new (some readers only follow text events).
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}
