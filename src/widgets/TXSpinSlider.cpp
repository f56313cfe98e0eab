#include "TXSpinSlider.h"

#include "PixelAt.h"
#include "SkinPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

TXSpinSlider::TXSpinSlider(QWidget* parent)
    : QDial(parent)
    , m_geometry(DefaultSide, DefaultSide)
    , m_indicatorColour(SkinPalette::IndicatorRest)
{
    resize(DefaultSide, DefaultSide);
    setCursor(Qt::CrossCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab reaches it; a click does not take the focus, so the indicator a
    // mouse leaves behind is white as before.
    setFocusPolicy(Qt::TabFocus);
    setSingleStep(1);
    setPageStep(10);
    applyRange();
    // Keys land on the dial's value; one that stays on it while the knob
    // stands outside its range still brings the knob back to the stop.
    connect(this, &QAbstractSlider::actionTriggered, this, &TXSpinSlider::takeAction);
    m_reading = m_geometry.minimumStop();
    m_picture = QImage(DefaultSide, DefaultSide, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    drawIndicator(SkinPalette::IndicatorRest);
}

void TXSpinSlider::setMax(quint8 value)
{
    m_max = value;
    applyRange();
}

void TXSpinSlider::setMin(quint8 value)
{
    m_min = value;
    applyRange();
}

void TXSpinSlider::applyRange()
{
    // The dial runs from the lower to the higher stop; Up still turns toward
    // Max when Max lies below Min.
    m_storing = true;
    setRange(std::min(m_min, m_max), std::max(m_min, m_max));
    setInvertedControls(m_max < m_min);
    setValue(m_position);
    m_storing = false;
}

void TXSpinSlider::store(quint8 value)
{
    m_position = value;
    m_storing = true;
    setValue(value); // the dial's value stays within its range
    m_storing = false;
}

void TXSpinSlider::setPosition(quint8 value)
{
    erase();
    store(value);
    m_reading = m_geometry.fromValue(value, m_min, m_max);
    drawIndicator(restingColour());
    emit OnPosChange(this);
}

void TXSpinSlider::sliderChange(SliderChange change)
{
    if (m_storing)
        return;
    if (change == SliderValueChange) {
        // Keys, the wheel or assistive technology moved the value.
        setPosition(quint8(value()));
        return;
    }
    QAbstractSlider::sliderChange(change);
}

void TXSpinSlider::takeAction()
{
    if (sliderPosition() == value() && m_position != value())
        setPosition(quint8(value()));
}

QColor TXSpinSlider::restingColour() const
{
    return hasFocus() ? SkinPalette::IndicatorHeld : SkinPalette::IndicatorRest;
}

void TXSpinSlider::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (isSliderDown())
        return;
    // One value per notch (120 eighths of a degree), toward Max for a turn up.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder -= steps * 120;
    if (steps != 0)
        setPosition(quint8(std::clamp(value() + (invertedControls() ? -steps : steps) * singleStep(),
                                      minimum(), maximum())));
}

void TXSpinSlider::focusInEvent(QFocusEvent* event)
{
    QDial::focusInEvent(event);
    redraw(restingColour());
}

void TXSpinSlider::focusOutEvent(QFocusEvent* event)
{
    QDial::focusOutEvent(event);
    m_wheelRemainder = 0;
    redraw(restingColour());
}

void TXSpinSlider::redraw(const QColor& colour)
{
    // A drag keeps its held colour until the release.
    if (isSliderDown())
        return;
    erase();
    drawIndicator(colour);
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
    store(0);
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
    store(quint8(KnobGeometry::valueAt(reading->angle, m_min, m_max)));
    return true;
}

void TXSpinSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setSliderDown(true);
    if (!followPointer(event->position()))
        return;
    erase();
    drawIndicator(SkinPalette::IndicatorHeld);
    emit OnPosChange(this);
}

void TXSpinSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isSliderDown() || !followPointer(event->position()))
        return;
    erase();
    drawIndicator(SkinPalette::IndicatorHeld);
    emit OnPosChange(this);
}

void TXSpinSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setSliderDown(false);
    // Always back to the resting colour, also when the pointer is released
    // exactly at the centre and the value stays.
    const bool moved = followPointer(event->position());
    erase();
    drawIndicator(restingColour());
    if (moved)
        emit OnPosChange(this);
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
