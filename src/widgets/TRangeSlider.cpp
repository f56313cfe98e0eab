/*
 * Implements a single-thumb slider on QAbstractSlider, drawn from pictures. The track picture sets
 * the widget's size. The thumb picture is masked into m_masked with its see-through pixels
 * cleared, and both pictures are matched to the screen's pixel ratio before each paint. A press on
 * an opaque thumb pixel starts a ThumbDrag, and moves turn pointer distance into whole value
 * steps. Every value change repaints the thumb's old and new area and emits OnMinChange; without a
 * track picture the control paints its background and object name instead.
 */
#include "TRangeSlider.h"

#include "PixelAt.h"
#include "WidgetAccessibility.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <limits>

namespace {
constexpr QSize DefaultHorizontal{100, 20};
constexpr QSize DefaultVertical{20, 100};

bool isBlackOrWhite(const QColor& colour)
{
    const QRgb rgba = colour.rgba();
    // Only opaque pure black or pure white pass: qRgb sets alpha to 255, so a translucent black is
    // rejected.
    return rgba == qRgb(0, 0, 0) || rgba == qRgb(255, 255, 255);
}

// A thumb pixel is see-through when it carries no alpha, or when it is opaque
// and has exactly the thumb's transparent colour.
bool isSeeThrough(QRgb pixel, QRgb transparent)
{
    const int alpha = qAlpha(pixel);
    // The alpha-255 test keeps partly opaque pixels visible even when their colour matches: with a
    // black key, 0x80000000 stays and 0xff000000 is cleared.
    return alpha == 0 || (alpha == 255 && (pixel & 0x00ffffffu) == (transparent & 0x00ffffffu));
}
} // namespace

TRangeSlider::TRangeSlider(QWidget* parent)
    : QAbstractSlider(parent)
    , m_createdCursor(cursor())
{
    WidgetAccessibility::install();
    setOrientation(Qt::Horizontal);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(10);
    // Tab reaches it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    resize(DefaultHorizontal);
    // Tracking lets moves without a button switch between the thumb cursor and the cursor the
    // widget had when it was created.
    setMouseTracking(true);
}

void TRangeSlider::setMinTransparent(const QColor& colour)
{
    if (!isBlackOrWhite(colour) || colour.rgb() == m_transparent.rgb())
        return;
    m_transparent = colour;
    // Clearing m_masked makes matchScreen rebuild it at the next paint.
    m_masked = QImage();
    update();
}

void TRangeSlider::setBMPMin(const QImage& image)
{
    setBMPMinSource(SkinPicture(image));
}

void TRangeSlider::setBMPMinSource(const SkinPicture& image)
{
    m_thumb = image;
    m_masked = QImage();
    update();
}

void TRangeSlider::setBMPTrack(const QImage& image)
{
    setBMPTrackSource(SkinPicture(image));
}

void TRangeSlider::setBMPTrackSource(const SkinPicture& image)
{
    m_track = image;
    sizeToTrack();
    update();
}

void TRangeSlider::sizeToTrack()
{
    if (!m_track.isNull())
        resize(m_track.logicalSize());
    else
        resize(sizeHint());
}

void TRangeSlider::setMax(int value)
{
    // A maximum equal to Min is allowed, which leaves a range holding a single value.
    if (value >= minimum())
        setMaximum(value);
}

void TRangeSlider::setMin(int value)
{
    if (value <= maximum())
        setMinimum(value);
}

void TRangeSlider::setMinPosition(int value)
{
    if (value >= minimum() && value <= maximum())
        setValue(value);
}

void TRangeSlider::sliderChange(SliderChange change)
{
    if (change == SliderValueChange) {
        // Only the thumb moved: its old place and its new one.
        update(m_paintedThumb.united(minThumbRect()));
        emit OnMinChange(this);
        return;
    }
    QAbstractSlider::sliderChange(change);
}

SliderAxis TRangeSlider::axis() const
{
    return orientation() == Qt::Horizontal ? SliderAxis::Horizontal : SliderAxis::Vertical;
}

int TRangeSlider::travel() const
{
    const QSize thumb = m_thumb.logicalSize();
    return SliderGeometry::travel(axis(), width(), height(), thumb.width(), thumb.height());
}

QRect TRangeSlider::minThumbRect() const
{
    const QSize thumb = m_thumb.logicalSize();
    const IntRect r = SliderGeometry::thumbRect(axis(), !m_track.isNull(), width(), height(),
                                                thumb.width(), thumb.height(), value(), maximum());
    return QRect(r.left, r.top, r.width(), r.height());
}

QSize TRangeSlider::sizeHint() const
{
    if (!m_track.isNull())
        return m_track.logicalSize();
    return orientation() == Qt::Horizontal ? DefaultHorizontal : DefaultVertical;
}

QImage TRangeSlider::buildMasked(const QImage& image, const QColor& transparent)
{
    if (image.isNull())
        return QImage();
    // Premultiplied ARGB32 stores one 32-bit QRgb per pixel, so each scan line can be read as an
    // array of QRgb; a cleared pixel is 0, which is fully transparent.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = transparent.rgb();
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (isSeeThrough(line[x], key))
                line[x] = 0;
    }
    return masked;
}

bool TRangeSlider::isOpaqueAt(const QPoint& point) const
{
    const QRect rect = minThumbRect();
    if (m_thumb.isNull() || !rect.contains(point))
        return false;
    // Sample the device pixel under the centre of the logical pixel.
    const QImage& image = m_thumb.image();
    const qreal ratio = image.devicePixelRatio();
    // At ratio 2, a point 3 logical pixels into the thumb samples device pixel floor(3.5 * 2) = 7.
    const int x = qFloor((point.x() - rect.left() + 0.5) * ratio);
    const int y = qFloor((point.y() - rect.top() + 0.5) * ratio);
    // Rounding at fractional ratios can land past the last device pixel; such points count as
    // see-through.
    if (!image.valid(x, y))
        return false;
    return !isSeeThrough(image.pixel(x, y), m_transparent.rgb());
}

void TRangeSlider::matchScreen()
{
    const qreal ratio = devicePixelRatioF();
    m_track.matchRatio(ratio);
    // The mask is rebuilt when matchRatio returns true or when the mask was cleared by a picture
    // or colour change.
    if (m_thumb.matchRatio(ratio) || m_masked.isNull())
        m_masked = buildMasked(m_thumb.image(), m_transparent);
}

void TRangeSlider::paintEvent(QPaintEvent*)
{
    matchScreen();
    QPainter p(this);
    if (m_track.isNull()) {
        // Nothing to show yet: the brush and the control's name.
        p.fillRect(rect(), palette().brush(backgroundRole()));
        p.setPen(palette().color(foregroundRole()));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, objectName());
        return;
    }
    p.drawImage(QPointF(0, 0), m_track.image());
    m_paintedThumb = minThumbRect();
    p.drawImage(m_paintedThumb.topLeft(), m_masked);
    if (hasFocus()) {
        // Keyboard users see which pan the arrows move.
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        p.drawRect(QRectF(m_paintedThumb).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TRangeSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = pixelAt(event->position());
    // A press outside the control, or a second press during a drag, cancels the drag instead of
    // starting one.
    if (!rect().contains(point) || m_drag.isDragging()) {
        m_drag.end();
        setSliderDown(false);
        return;
    }
    // The press point is kept even off the thumb, but only a press on an opaque thumb pixel begins
    // a drag.
    m_drag.press(point.x(), point.y());
    if (isOpaqueAt(point)) {
        m_drag.begin(ThumbDrag::Thumb::Minimum);
        setSliderDown(true);
    }
}

void TRangeSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint point = pixelAt(event->position());
    const bool inside = rect().contains(point);
    if (inside)
        setCursor(isOpaqueAt(point) ? m_thumbCursor : m_createdCursor);
    if (!m_drag.isDragging() || !inside)
        return;

    const int travel = this->travel();
    // With no travel left, no pointer distance can map to a value.
    if (travel <= 0)
        return;
    const std::int64_t step = m_drag.stepTo(point.x(), point.y(), axis(), travel, maximum());
    if (step == 0)
        return; // under one value so far: the movement keeps adding up
    // The sum is 64-bit so a large step cannot overflow before the range test.
    const std::int64_t target = std::int64_t(value()) + step;
    // A step beyond the limits is dropped whole; the last point stays.
    if (target < minimum() || target > maximum())
        return;
    setValue(int(target));
    m_drag.moved(point.x(), point.y());
}

void TRangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_drag.end();
    setSliderDown(false);
}
