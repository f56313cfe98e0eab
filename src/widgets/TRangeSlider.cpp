#include "TRangeSlider.h"

#include "WidgetAccessibility.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <limits>

namespace {
constexpr QSize DefaultHorizontal{100, 20};
constexpr QSize DefaultVertical{20, 100};

QPoint pixelAt(const QPointF& position)
{
    return QPoint(qFloor(position.x()), qFloor(position.y()));
}

bool isBlackOrWhite(const QColor& colour)
{
    const QRgb rgba = colour.rgba();
    return rgba == qRgb(0, 0, 0) || rgba == qRgb(255, 255, 255);
}

// A thumb pixel is see-through when it carries no alpha, or when it is opaque
// and has exactly the thumb's transparent colour.
bool isSeeThrough(QRgb pixel, QRgb transparent)
{
    const int alpha = qAlpha(pixel);
    return alpha == 0 || (alpha == 255 && (pixel & 0x00ffffffu) == (transparent & 0x00ffffffu));
}
} // namespace

TRangeSlider::TRangeSlider(QWidget* parent)
    : QWidget(parent)
    , m_createdCursor(cursor())
{
    WidgetAccessibility::install();
    resize(DefaultHorizontal);
    setMouseTracking(true);
}

void TRangeSlider::setMinTransparent(const QColor& colour)
{
    if (!isBlackOrWhite(colour) || colour.rgb() == m_minTransparent.rgb())
        return;
    m_minTransparent = colour;
    m_minMasked = buildMasked(m_minThumb.image(), m_minTransparent);
    update();
}

void TRangeSlider::setMaxTransparent(const QColor& colour)
{
    if (!isBlackOrWhite(colour) || colour.rgb() == m_maxTransparent.rgb())
        return;
    m_maxTransparent = colour;
    m_maxMasked = buildMasked(m_maxThumb.image(), m_maxTransparent);
    update();
}

void TRangeSlider::setThumb(SkinPicture& thumb, QImage& masked, const QColor& transparent,
                            const SkinPicture& image)
{
    thumb = image;
    masked = buildMasked(thumb.image(), transparent);
    update();
}

void TRangeSlider::setBMPMin(const QImage& image)
{
    setBMPMinSource(SkinPicture(image));
}

void TRangeSlider::setBMPMinSource(const SkinPicture& image)
{
    setThumb(m_minThumb, m_minMasked, m_minTransparent, image);
}

void TRangeSlider::setBMPMax(const QImage& image)
{
    setBMPMaxSource(SkinPicture(image));
}

void TRangeSlider::setBMPMaxSource(const SkinPicture& image)
{
    setThumb(m_maxThumb, m_maxMasked, m_maxTransparent, image);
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
        resize(m_kind == rsHorizontal ? DefaultHorizontal : DefaultVertical);
}

void TRangeSlider::setMax(int value)
{
    if (value < m_min)
        return;
    m_max = value;
    // Lower thumb first: with SafeValues the upper one may not pass it.
    if (m_minPosition > m_max)
        setMinPosition(m_max);
    if (m_maxPosition > m_max)
        setMaxPosition(m_max);
    update();
}

void TRangeSlider::setMin(int value)
{
    if (value > m_max)
        return;
    m_min = value;
    // Upper thumb first, so that the lower one may follow it up.
    if (m_maxPosition < m_min)
        setMaxPosition(m_min);
    if (m_minPosition < m_min)
        setMinPosition(m_min);
    update();
}

void TRangeSlider::setMinPosition(int value)
{
    if ((m_safeValues && value > m_maxPosition) || value < m_min || value > m_max
        || value == m_minPosition)
        return;
    m_minPosition = value;
    update();
    QAccessibleValueChangeEvent change(this, m_minPosition);
    QAccessible::updateAccessibility(&change);
    emit OnMinChange(this);
    emit OnChange(this);
}

void TRangeSlider::setMaxPosition(int value)
{
    if ((m_safeValues && value < m_minPosition) || value < m_min || value > m_max
        || value == m_maxPosition)
        return;
    m_maxPosition = value;
    update();
    emit OnMaxChange(this);
    emit OnChange(this);
}

void TRangeSlider::setSafeValues(bool safe)
{
    if (safe == m_safeValues)
        return;
    m_safeValues = safe;
    if (m_maxPosition < m_minPosition)
        setMinPosition(m_maxPosition);
}

void TRangeSlider::setChange(int value)
{
    if (value >= m_min && value <= m_max)
        m_change = value;
}

void TRangeSlider::setKind(TRangeSliderKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    sizeToTrack();
    update();
}

SliderAxis TRangeSlider::axis() const
{
    return m_kind == rsHorizontal ? SliderAxis::Horizontal : SliderAxis::Vertical;
}

int TRangeSlider::travelOf(const SkinPicture& picture) const
{
    const QSize thumb = picture.logicalSize();
    return SliderGeometry::travel(axis(), width(), height(), thumb.width(), thumb.height());
}

QRect TRangeSlider::thumbRect(const SkinPicture& picture, int position) const
{
    const QSize thumb = picture.logicalSize();
    const IntRect r = SliderGeometry::thumbRect(axis(), !m_track.isNull(), width(), height(),
                                                thumb.width(), thumb.height(), position, m_max);
    return QRect(r.left, r.top, r.width(), r.height());
}

QRect TRangeSlider::minThumbRect() const
{
    return thumbRect(m_minThumb, m_minPosition);
}

QRect TRangeSlider::maxThumbRect() const
{
    return thumbRect(m_maxThumb, m_maxPosition);
}

QSize TRangeSlider::sizeHint() const
{
    if (!m_track.isNull())
        return m_track.logicalSize();
    return m_kind == rsHorizontal ? DefaultHorizontal : DefaultVertical;
}

QImage TRangeSlider::buildMasked(const QImage& image, const QColor& transparent)
{
    if (image.isNull())
        return QImage();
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

bool TRangeSlider::isOpaqueAt(const SkinPicture& picture, const QColor& transparent,
                              const QRect& rect, const QPoint& point) const
{
    if (picture.isNull() || !rect.contains(point))
        return false;
    // Sample the device pixel under the centre of the logical pixel.
    const QImage& image = picture.image();
    const qreal ratio = image.devicePixelRatio();
    const int x = qFloor((point.x() - rect.left() + 0.5) * ratio);
    const int y = qFloor((point.y() - rect.top() + 0.5) * ratio);
    if (!image.valid(x, y))
        return false;
    return !isSeeThrough(image.pixel(x, y), transparent.rgb());
}

void TRangeSlider::matchScreen()
{
    const qreal ratio = devicePixelRatioF();
    m_track.matchRatio(ratio);
    if (m_minThumb.matchRatio(ratio))
        m_minMasked = QImage();
    if (m_maxThumb.matchRatio(ratio))
        m_maxMasked = QImage();
}

void TRangeSlider::paintEvent(QPaintEvent*)
{
    matchScreen();
    if (m_minMasked.isNull())
        m_minMasked = buildMasked(m_minThumb.image(), m_minTransparent);
    if (m_maxMasked.isNull())
        m_maxMasked = buildMasked(m_maxThumb.image(), m_maxTransparent);

    QPainter p(this);
    if (m_track.isNull()) {
        // Nothing to show yet: the brush and the control's name.
        p.fillRect(rect(), palette().brush(backgroundRole()));
        p.setPen(palette().color(foregroundRole()));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, objectName());
        return;
    }
    p.drawImage(QPointF(0, 0), m_track.image());
    const QRect minRect = minThumbRect();
    const QRect maxRect = maxThumbRect();
    // The minimum thumb lies over the maximum one, except while the maximum
    // one is being dragged.
    if (m_drag.thumb() == ThumbDrag::Thumb::Maximum) {
        p.drawImage(minRect.topLeft(), m_minMasked);
        p.drawImage(maxRect.topLeft(), m_maxMasked);
    } else {
        p.drawImage(maxRect.topLeft(), m_maxMasked);
        p.drawImage(minRect.topLeft(), m_minMasked);
    }
}

void TRangeSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = pixelAt(event->position());
    if (!rect().contains(point) || m_drag.isDragging()) {
        m_drag.end();
        update();
        return;
    }
    m_drag.press(point.x(), point.y());
    const QRect minRect = minThumbRect();
    if (minRect.contains(point)) {
        if (isOpaqueAt(m_minThumb, m_minTransparent, minRect, point))
            m_drag.begin(ThumbDrag::Thumb::Minimum);
    } else if (isOpaqueAt(m_maxThumb, m_maxTransparent, maxThumbRect(), point)) {
        m_drag.begin(ThumbDrag::Thumb::Maximum);
    }
    update();
}

void TRangeSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint point = pixelAt(event->position());
    const bool inside = rect().contains(point);
    if (inside) {
        const QRect minRect = minThumbRect();
        if (isOpaqueAt(m_minThumb, m_minTransparent, minRect, point))
            setCursor(m_minCursor);
        else if (!minRect.contains(point)
                 && isOpaqueAt(m_maxThumb, m_maxTransparent, maxThumbRect(), point))
            setCursor(m_maxCursor);
        else
            setCursor(m_createdCursor);
    }
    if (!m_drag.isDragging() || !inside)
        return;

    const bool minimum = m_drag.thumb() == ThumbDrag::Thumb::Minimum;
    const int travel = travelOf(minimum ? m_minThumb : m_maxThumb);
    if (travel <= 0)
        return;
    const std::int64_t step = m_drag.stepTo(point.x(), point.y(), axis(), travel, m_max);
    if (step == 0)
        return; // under one value so far: the movement keeps adding up
    const int before = minimum ? m_minPosition : m_maxPosition;
    const std::int64_t target = std::int64_t(before) + step;
    // A step the setter rejects is dropped whole; the last point stays.
    if (target >= std::numeric_limits<int>::min() && target <= std::numeric_limits<int>::max()) {
        if (minimum)
            setMinPosition(int(target));
        else
            setMaxPosition(int(target));
    }
    if ((minimum ? m_minPosition : m_maxPosition) != before)
        m_drag.moved(point.x(), point.y());
    update();
}

void TRangeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_drag.end();
    update();
}
