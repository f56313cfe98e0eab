/*
 * A small two-half spinner widget. Mouse presses on either half, the arrow, plus and minus keys
 * and the wheel all go through step(), which wraps around min..max, repaints, notifies assistive
 * technology and raises OnClick. setPosition and setRange clamp instead of wrapping, and they
 * raise no OnClick. A press starts the repeat timer with a 400 ms first delay; repeat() then
 * shortens it to 60 ms and keeps stepping toward the held half until release clears m_pressedHalf
 * and stops the timer. paintEvent reads m_pressedHalf to highlight the held half.
 */
#include "UpDownControl.h"

#include "SkinPalette.h"
#include "WidgetAccessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent), m_repeat(new QTimer(this))
{
    // Registers the accessibility factory, once per process, before Qt asks for this widget's
    // accessible interface.
    WidgetAccessibility::install();
    setFocusPolicy(Qt::StrongFocus);
    resize(26, 9);
    // Holding a half keeps stepping, as a desktop spinner does.
    connect(m_repeat, &QTimer::timeout, this, &UpDownControl::repeat);
}

void UpDownControl::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    update();
}

void UpDownControl::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum given below the minimum is raised to it, so the clamp in setPosition never sees an
    // inverted range; setRange(5, 2) gives 5..5.
    m_max = std::max(minimum, maximum);
    setPosition(m_position);
}

void UpDownControl::stepUp()
{
    step(+1);
}

void UpDownControl::stepDown()
{
    step(-1);
}

void UpDownControl::step(int delta)
{
    int p = m_position + delta;
    // Wraps rather than clamps: with the default range 0..126, +1 from 126 lands on 0 and -1 from
    // 0 lands on 126.
    if (p > m_max)
        p = m_min;
    else if (p < m_min)
        p = m_max;
    m_position = p;
    update();
    // The value-change event is only built while an accessibility client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent ev(this, m_position);
        QAccessible::updateAccessibility(&ev);
    }
    emit OnClick(this);
}

void UpDownControl::repeat()
{
    // The first timeout comes after the 400 ms set in mousePressEvent; every later one comes after
    // 60 ms.
    m_repeat->setInterval(60);
    if (m_pressedHalf != 0)
        step(m_pressedHalf);
}

void UpDownControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Left of the midpoint steps down (-1); the midpoint and the right half step up. At the
    // default width 26 the split is at x = 13.
    m_pressedHalf = e->position().x() < width() / 2.0 ? -1 : +1;
    step(m_pressedHalf);
    // The press has already stepped once, so the repeat only begins if the button is still held
    // after 400 ms.
    m_repeat->start(400);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_pressedHalf = 0;
    m_repeat->stop();
    update();
}

void UpDownControl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Plus: step(+1); break;
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Minus: step(-1); break;
    // Keys not handled here go to the base class, so focus navigation such as Tab still works.
    default: QWidget::keyPressEvent(e); return;
    }
}

void UpDownControl::wheelEvent(QWheelEvent* e)
{
    const int dy = e->angleDelta().y();
    // Only the sign of the vertical delta counts, so each wheel event gives exactly one step
    // however large it is.
    if (dy != 0)
        step(dy > 0 ? +1 : -1);
    // The event is accepted even when dy is 0, so a horizontal scroll does not propagate to the
    // parent.
    e->accept();
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel antialiased pen on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal half = r.width() / 2.0;
    for (int side : {-1, +1}) {
        const QRectF b = side < 0 ? QRectF(r.left(), r.top(), half - 0.5, r.height())
                                  : QRectF(r.left() + half + 0.5, r.top(), half - 0.5, r.height());
        const bool down = m_pressedHalf == side;
        p.setPen(QPen(SkinPalette::Groove, 1));
        p.setBrush(down ? SkinPalette::Highlight : QColor(0x2c, 0x30, 0x37));
        p.drawRoundedRect(b, 1.5, 1.5);
        // Arrow pointing left (down) or right (up).
        const QPointF c = b.center();
        const qreal w = 2.2, h = 2.6;
        QPainterPath arrow;
        // The tip sits side * w from the centre, so side -1 points left for the down half and +1
        // points right for the up half.
        arrow.moveTo(c.x() + side * w, c.y());
        arrow.lineTo(c.x() - side * w, c.y() - h);
        arrow.lineTo(c.x() - side * w, c.y() + h);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(hasFocus() ? SkinPalette::LcdLit : SkinPalette::Engraving);
        p.drawPath(arrow);
    }
}
