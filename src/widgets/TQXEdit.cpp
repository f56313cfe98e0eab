#include "TQXEdit.h"

#include "LcdArt.h"
#include "WidgetAccessibility.h"

#include <QAccessible>
#include <QPainter>

TQXEdit::TQXEdit(QWidget* parent, Face face) : QWidget(parent), m_face(face)
{
    WidgetAccessibility::install();
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(30, 17);
}

void TQXEdit::setString_(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    if (QAccessible::isActive()) {
        // The shown text is the display's description (and value).
        QAccessibleEvent ev(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&ev);
    }
}

void TQXEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    LcdArt::paintGlass(p, r);
    LcdArt::paintText(p, r, m_text, m_face == Face::Numeric ? LcdArt::Face::Numeric : LcdArt::Face::Text);
}
