/*
 * Draws an LCD-style text display in two layers. A cached glass picture holding the unlit cells is
 * drawn first, then the lit cells for the current text on top. The layout and the glass are
 * dropped on resize and rebuilt on the next paint, so a text change only draws the lit cells
 * again.
 */
#include "TQXEdit.h"

#include "ArtCanvas.h"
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
    // An unchanged text neither repaints nor sends an accessibility event.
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

LcdArt::Face TQXEdit::artFace() const
{
    return m_face == Face::Numeric ? LcdArt::Face::Numeric : LcdArt::Face::Text;
}

void TQXEdit::resizeEvent(QResizeEvent* event)
{
    // Both caches depend on the widget's rectangle; clearing them here makes paintEvent rebuild
    // them for the new size.
    m_layout.reset();
    m_glass = SkinPicture();
    QWidget::resizeEvent(event);
}

void TQXEdit::paintEvent(QPaintEvent*)
{
    const QRectF r = rect();
    if (!m_layout)
        m_layout = LcdArt::layoutFor(r, artFace());
    if (m_glass.isNull()) {
        // The lambda captures the rectangle and a copy of the layout, so it renders without
        // reading the widget's state.
        const LcdArt::TextLayout layout = *m_layout;
        m_glass = SkinPicture(
            [r, layout](qreal dpr) {
                QImage image = artCanvas(r.size().toSize(), dpr);
                QPainter p(&image);
                LcdArt::paintGlass(p, r);
                LcdArt::paintGhosts(p, layout);
                return image;
            },
            devicePixelRatioF());
    }
    m_glass.matchRatio(devicePixelRatioF());

    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_glass.image());
    LcdArt::paintLit(p, *m_layout, m_text, artFace());
}
