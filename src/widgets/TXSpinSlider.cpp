#include "TXSpinSlider.h"

#include "SkinPalette.h"
#include "WidgetAccessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

namespace {
QPoint pixelAt(const QPointF& position)
{
    return QPoint(qFloor(position.x()), qFloor(position.y()));
}
} // namespace

TXSpinSlider::TXSpinSlider(QWidget* parent)
    : QWidget(parent)
    , m_geometry(DefaultSide, DefaultSide)
    , m_indicatorColour(SkinPalette::IndicatorRest)
{
    WidgetAccessibility::install();
    resize(DefaultSide, DefaultSide);
    setCursor(Qt::CrossCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab reaches it; a click does not take the focus, so the indicator a
    // mouse leaves behind is white as before.
    setFocusPolicy(Qt::TabFocus);
    m_reading = m_geometry.minimumStop();
    m_picture = QImage(DefaultSide, DefaultSide, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    drawIndicator(SkinPalette::IndicatorRest);
}

void TXSpinSlider::setPosition(quint8 value)
{
    erase();
    m_position = value;
    m_reading = m_geometry.fromValue(value, m_min, m_max);
    drawIndicator(restingColour());
    announce();
}

QColor TXSpinSlider::restingColour() const
{
    return hasFocus() ? SkinPalette::IndicatorHeld : SkinPalette::IndicatorRest;
}

void TXSpinSlider::turnTo(int value)
{
    const int low = std::min<int>(m_min, m_max);
    const int high = std::max<int>(m_min, m_max);
    setPosition(quint8(std::clamp(value, low, high)));
}

void TXSpinSlider::turnBy(int steps)
{
    // Toward Max, whichever way round Min and Max are.
    turnTo(int(m_position) + (m_max >= m_min ? steps : -steps));
}

void TXSpinSlider::keyPressEvent(QKeyEvent* event)
{
    if (m_dragging || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: turnBy(1); break;
    case Qt::Key_Down:
    case Qt::Key_Left: turnBy(-1); break;
    case Qt::Key_PageUp: turnBy(10); break;
    case Qt::Key_PageDown: turnBy(-10); break;
    case Qt::Key_Home: turnTo(m_min); break;
    case Qt::Key_End: turnTo(m_max); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TXSpinSlider::wheelEvent(QWheelEvent* event)
{
    if (m_dragging) {
        event->accept();
        return;
    }
    // 120 eighths of a degree make one notch, and one step.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    if (steps != 0)
        turnBy(steps);
    event->accept();
}

void TXSpinSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    showFocus();
}

void TXSpinSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_wheelRemainder = 0;
    showFocus();
}

void TXSpinSlider::showFocus()
{
    // A drag keeps its held colour until the release.
    if (m_dragging)
        return;
    erase();
    drawIndicator(restingColour());
}

void TXSpinSlider::announce()
{
    QAccessibleValueChangeEvent change(this, int(m_position));
    QAccessible::updateAccessibility(&change);
    emit OnPosChange(this);
}

void TXSpinSlider::setPicture(const QImage& picture)
{
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
}

void TXSpinSlider::setPic2(const QImage& face)
{
    m_pic2 = SkinPicture(face);
    pic2Changed();
}

void TXSpinSlider::setPic2Source(const SkinPicture& face)
{
    m_pic2 = face;
    pic2Changed();
}

void TXSpinSlider::pic2Changed()
{
    m_geometry = KnobGeometry(width(), height());
    m_reading = m_geometry.minimumStop();
    m_position = 0;
    drawIndicator(SkinPalette::IndicatorRest);
}

QPoint TXSpinSlider::indicatorEnd() const
{
    const IntPoint end = m_geometry.endPoint(m_reading);
    return QPoint(end.x, end.y);
}

QSize TXSpinSlider::sizeHint() const
{
    const QSize picture = SkinPicture::logicalSizeOf(m_picture);
    return picture.isEmpty() ? QSize(DefaultSide, DefaultSide) : picture;
}

void TXSpinSlider::erase()
{
    if (m_pic2.isNull())
        return;
    if (m_picture.isNull()) {
        m_picture = QImage(m_pic2.image().size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(m_pic2.image().devicePixelRatio());
    }
    QPainter p(&m_picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), m_pic2.image());
}

void TXSpinSlider::drawIndicator(const QColor& colour)
{
    m_indicatorColour = colour;
    if (m_picture.isNull()) {
        m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
    }
    const IntPoint from = m_geometry.centrePoint();
    const IntPoint to = m_geometry.endPoint(m_reading);
    QPainter p(&m_picture);
    if (m_picture.devicePixelRatio() >= 1.5) {
        // Enough device pixels for a smooth line one logical pixel wide,
        // through the centres of the same logical pixels.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
    } else {
        p.setPen(QPen(colour, 0));
        p.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    }
    update();
}

bool TXSpinSlider::followPointer(const QPointF& position)
{
    const QPoint pixel = pixelAt(position);
    const std::optional<KnobReading> reading = m_geometry.fromPointer(pixel.x(), pixel.y());
    if (!reading)
        return false;
    m_reading = *reading;
    m_position = quint8(KnobGeometry::valueAt(reading->angle, m_min, m_max));
    return true;
}

void TXSpinSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    if (!followPointer(event->position()))
        return;
    erase();
    drawIndicator(SkinPalette::IndicatorHeld);
    announce();
}

void TXSpinSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_dragging || !followPointer(event->position()))
        return;
    erase();
    drawIndicator(SkinPalette::IndicatorHeld);
    announce();
}

void TXSpinSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    // Always back to the resting colour, also when the pointer is released
    // exactly at the centre and the value stays.
    const bool moved = followPointer(event->position());
    erase();
    drawIndicator(restingColour());
    if (moved)
        announce();
}

void TXSpinSlider::matchScreen()
{
    // On a screen with another pixel ratio, paint the face again and put the
    // indicator back on it, so the knob stays crisp.
    if (!m_pic2.matchRatio(devicePixelRatioF()))
        return;
    m_picture = QImage();
    erase();
    drawIndicator(m_indicatorColour);
}

void TXSpinSlider::paintEvent(QPaintEvent*)
{
    matchScreen();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_picture);
}
