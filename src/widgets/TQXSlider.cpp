#include "TQXSlider.h"

#include "FaderArt.h"
#include "FaderGeometry.h"
#include "WidgetAccessibility.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int ThumbWidth = 27;
constexpr int ThumbHeight = 16;
constexpr int Margin = 4;

FaderGeometry geometryFor(const QWidget* w)
{
    return FaderGeometry(w->height(), ThumbHeight, Margin);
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
    m_programmatic = true;
    setValue(v); // QAbstractSlider clamps to the range
    m_programmatic = false;
}

void TQXSlider::reportValue(int v)
{
    if (m_programmatic)
        return;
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
    QPainter p(this);
    const FaderGeometry g = geometryFor(this);
    FaderArt::paintSlot(p, rect(), g.travelTop(), g.travelBottom(), minimum(), maximum());
    FaderArt::paintThumb(p, thumbRect(), m_dragging || hasFocus());
}
