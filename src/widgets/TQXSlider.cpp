/*
 * Implements a vertical fader on QAbstractSlider, drawn from cached pictures of the slot and of an
 * idle and a held cap. Value changes reach reportValue, which stays silent while m_programmatic is
 * set by the three setters, and otherwise emits OnValueChanging during a drag or OnValueChanged. A
 * value change repaints only the cap's old and new area. paintEvent first brings the pictures to
 * the current pixel ratio, and the slot is rebuilt after a resize or a range change.
 */
#include "TQXSlider.h"

#include "ArtCanvas.h"
#include "FaderArt.h"
#include "FaderGeometry.h"
#include "WidgetAccessibility.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int ThumbWidth = 27;
constexpr int ThumbHeight = 16;
// The cap's drop shadow reaches below it.
constexpr int ThumbPictureHeight = ThumbHeight + 2;
constexpr int Margin = 4;

FaderGeometry geometryFor(const QWidget* w)
{
    return FaderGeometry(w->height(), ThumbHeight, Margin);
}

SkinPicture thumbPicture(bool active, qreal ratio)
{
    return SkinPicture(
        [active](qreal dpr) {
            // The canvas is taller than the cap so that its shadow fits; the cap itself is painted
            // in the top ThumbHeight rows.
            QImage image = artCanvas(QSize(ThumbWidth, ThumbPictureHeight), dpr);
            QPainter p(&image);
            FaderArt::paintThumb(p, QRectF(0, 0, ThumbWidth, ThumbHeight), active);
            return image;
        },
        ratio);
}
} // namespace

TQXSlider::TQXSlider(QWidget* parent) : QAbstractSlider(parent)
{
    WidgetAccessibility::install();
    setOrientation(Qt::Vertical);
    setRange(0, 126);
    setSingleStep(1);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(31, 176);
    // Every change that does not come from the program is a report.
    connect(this, &QAbstractSlider::valueChanged, this, &TQXSlider::reportValue);
}

void TQXSlider::setMinimumValue(int v)
{
    // Changing the range can clamp the value and emit valueChanged; the flag keeps that clamp from
    // being reported.
    m_programmatic = true;
    setMinimum(v);
    m_programmatic = false;
    update();
}

void TQXSlider::setMaximumValue(int v)
{
    m_programmatic = true;
    setMaximum(v);
    m_programmatic = false;
    update();
}

void TQXSlider::setCurrentValue(int v)
{
    // The connection to reportValue is direct, since sender and receiver are the same object, so
    // the flag is still set when setValue's valueChanged arrives.
    m_programmatic = true;
    setValue(v); // QAbstractSlider clamps to the range
    m_programmatic = false;
}

void TQXSlider::reportValue(int v)
{
    if (m_programmatic)
        return;
    // Keys, the wheel and assistive technology never set m_dragging, so their changes report
    // OnValueChanged directly; a drag's final report comes from the release.
    if (m_dragging)
        emit OnValueChanging(this, v);
    else
        emit OnValueChanged(this, v);
}

QRectF TQXSlider::thumbRect() const
{
    const double cy = geometryFor(this).centreY(value(), minimum(), maximum());
    return QRectF((width() - ThumbWidth) / 2.0, cy - ThumbHeight / 2.0, ThumbWidth, ThumbHeight);
}

QPointF TQXSlider::thumbOrigin(qreal ratio) const
{
    const QRectF r = thumbRect();
    // Only the top is snapped to a whole device pixel: at ratio 1.5 a top of 10.3 becomes
    // round(15.45)/1.5 = 10.0.
    return QPointF(r.left(), std::round(r.top() * ratio) / ratio);
}

QRect TQXSlider::thumbArea(qreal ratio) const
{
    return QRectF(thumbOrigin(ratio), QSizeF(ThumbWidth, ThumbPictureHeight)).toAlignedRect();
}

void TQXSlider::sliderChange(SliderChange change)
{
    if (change == SliderValueChange) {
        // Only the cap moved: its old place and its new one. The ratio of the
        // last paint (asking the screen for it costs more than the move);
        // a pixel more on each side covers a ratio that changed since.
        update(m_paintedThumb.united(thumbArea(m_ratio).adjusted(0, -1, 0, 1)));
        return;
    }
    // The slot picture bakes in the range (low and high go to paintSlot), so a new range needs a
    // new picture.
    if (change == SliderRangeChange)
        m_slot = SkinPicture();
    QAbstractSlider::sliderChange(change);
}

void TQXSlider::resizeEvent(QResizeEvent* event)
{
    m_slot = SkinPicture();
    QAbstractSlider::resizeEvent(event);
}

void TQXSlider::matchScreen()
{
    const qreal ratio = devicePixelRatioF();
    m_ratio = ratio;
    if (m_slot.isNull()) {
        const QSize size = this->size();
        const FaderGeometry g = geometryFor(this);
        const int low = minimum();
        const int high = maximum();
        m_slot = SkinPicture(
            [size, g, low, high](qreal dpr) {
                QImage image = artCanvas(size, dpr);
                QPainter p(&image);
                FaderArt::paintSlot(p, QRectF(QPointF(0, 0), size), g.travelTop(), g.travelBottom(),
                                    low, high);
                return image;
            },
            ratio);
    }
    m_slot.matchRatio(ratio);
    // The caps depend on neither the size nor the range, so they are built once and afterwards
    // only follow the pixel ratio.
    if (m_thumb.isNull()) {
        m_thumb = thumbPicture(false, ratio);
        m_heldThumb = thumbPicture(true, ratio);
    }
    m_thumb.matchRatio(ratio);
    m_heldThumb.matchRatio(ratio);
}

void TQXSlider::setFromPointer(double y)
{
    setValue(geometryFor(this).valueAt(y - m_grabOffset, minimum(), maximum()));
}

void TQXSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QRectF thumb = thumbRect();
    // Grabbing the cap keeps its offset; a press on the slot jumps there.
    m_grabOffset = thumb.contains(e->position()) ? e->position().y() - thumb.center().y() : 0.0;
    m_dragging = true;
    setSliderDown(true);
    setFromPointer(e->position().y());
    update();
    e->accept();
}

void TQXSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging) {
        e->ignore();
        return;
    }
    setFromPointer(e->position().y());
    e->accept();
}

void TQXSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_dragging) {
        e->ignore();
        return;
    }
    m_dragging = false;
    setSliderDown(false);
    // The release reports the final position, as a fader's end of drag does.
    emit OnValueChanged(this, value());
    update();
    e->accept();
}

void TQXSlider::focusInEvent(QFocusEvent* e)
{
    QAbstractSlider::focusInEvent(e);
    update();
}

void TQXSlider::focusOutEvent(QFocusEvent* e)
{
    QAbstractSlider::focusOutEvent(e);
    update();
}

void TQXSlider::paintEvent(QPaintEvent*)
{
    matchScreen();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_slot.image());
    m_paintedThumb = thumbArea(m_ratio);
    // The held cap shows while dragging and also whenever the fader has focus.
    const SkinPicture& thumb = m_dragging || hasFocus() ? m_heldThumb : m_thumb;
    p.drawImage(thumbOrigin(m_ratio), thumb.image());
}
