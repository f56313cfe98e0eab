/*
 * Runs a marquee whose block of lines moves one step per timer tick. Callers ask for scrolling
 * through m_running, and the widget's visibility is tracked in m_shown. syncTimer runs the timer
 * only while both are set, so a new control is running but waits for its first show. measure fills
 * the line and block sizes that blockOrigin, paintEvent and lettering read. The lettering image is
 * cached in m_lettering and dropped whenever the text, its look, the font or the palette changes,
 * so the next paint rebuilds it.
 */
#include "TScrollText.h"

#include "ArtCanvas.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
constexpr QSize CreatedSize{200, 20};

QFont createdFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}
} // namespace

TScrollText::TScrollText(QWidget* parent)
    : QWidget(parent), m_items{QStringLiteral("ScrollText")},
      m_color(palette().color(QPalette::Button)), m_fontColor(Qt::black), m_timer(new QTimer(this))
{
    // The size given here matches sizeHint.
    resize(CreatedSize);
    setFont(createdFont());
    // Opaque painting is sound because paintEvent fills the whole rect with m_color before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setTimerType(Qt::CoarseTimer);
    m_timer->setInterval(interval());
    connect(m_timer, &QTimer::timeout, this, &TScrollText::timerTick);
    // Measures must exist before the first paint. start(0) only sets m_running, and the timer
    // starts in showEvent.
    announceText();
    measure();
    start(0);
}

void TScrollText::setItems(const QStringList& items)
{
    m_items = items;
    announceText();
    measure();
    update();
}

void TScrollText::setScrollDirection(TScrollDirection direction)
{
    m_direction = direction;
    // start does nothing while a pass is running, so a direction change keeps the current step.
    if (direction == TScrollDirection::sdStatic)
        stop();
    else
        start(m_step);
    update();
}

void TScrollText::setSteps(int steps)
{
    m_steps = ScrollGeometry::effectiveSteps(steps);
}

void TScrollText::setSpeed(int speed)
{
    m_speed = ScrollGeometry::clampSpeed(speed);
    m_timer->setInterval(interval());
}

void TScrollText::setContinuous(bool continuous)
{
    m_continuous = continuous;
    // While a pass runs this has no effect. After a non-continuous pass has ended, m_step is 0, so
    // turning it on starts a fresh pass.
    if (m_direction != TScrollDirection::sdStatic)
        start(m_step);
}

void TScrollText::setTextStyle(TTextStyle style)
{
    m_textStyle = style;
    measure();
    update();
}

void TScrollText::setDepth(int depth)
{
    m_depth = depth;
    measure();
    update();
}

void TScrollText::setAlignment(LineAlignment alignment)
{
    m_alignment = alignment;
    // Alignment moves lines inside the block without changing its measures, so only the cached
    // lettering is dropped.
    m_lettering = SkinPicture();
    update();
}

void TScrollText::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TScrollText::setFontColor(const QColor& color)
{
    m_fontColor = color;
    m_lettering = SkinPicture();
    update();
}

int TScrollText::interval() const
{
    return ScrollGeometry::timerInterval(m_speed);
}

void TScrollText::start(int step)
{
    // A running pass keeps its step. A new step takes effect only after stop.
    if (m_running)
        return;
    // With m_steps 80, start(90) keeps the current step, and start(80) sets it.
    if (step >= 0 && step <= m_steps)
        m_step = step;
    m_running = true;
    syncTimer();
}

void TScrollText::stop()
{
    m_running = false;
    syncTimer();
}

bool TScrollText::isTicking() const
{
    return m_timer->isActive();
}

void TScrollText::syncTimer()
{
    // A hidden marquee costs nothing: the timer waits for the next show.
    const bool tick = m_running && m_shown;
    if (tick && !m_timer->isActive())
        m_timer->start();
    else if (!tick && m_timer->isActive())
        m_timer->stop();
}

void TScrollText::timerTick()
{
    // timerTick is public, so a direct call while stopped does nothing.
    if (!m_running)
        return;
    if (m_step == 0)
        emit OnBegin(this);
    ++m_step;
    update();
    emit OnStep(this);
    // OnBegin fires at step 0, and m_step then goes 1, 2 and so on. With m_steps 80, the 81st tick
    // reaches 81 and ends the pass. stop comes before OnEnd, so handlers see isRunning false and
    // step() at 81. m_step is reset only afterwards.
    if (m_step > m_steps) {
        stop();
        emit OnEnd(this);
        m_step = 0;
        if (m_continuous)
            start(0);
    }
}

void TScrollText::measure()
{
    const QFontMetrics metrics(font());
    // The cell height plus the internal leading: the room above the
    // letters' em square that the face reserves for accents.
    const int cellHeight = metrics.height();
    // For example, a cell 16 high on a 13-pixel font leaves 3 pixels of leading. The result is
    // floored at 0.
    const int internalLeading = std::max(0, cellHeight - QFontInfo(font()).pixelSize());
    m_lineHeight = ScrollGeometry::lineHeight(cellHeight, internalLeading, m_textStyle, m_depth);
    m_lineWidths.clear();
    m_blockWidth = 0;
    for (const QString& line : m_items) {
        const int width =
            ScrollGeometry::lineWidth(metrics.horizontalAdvance(line), m_textStyle, m_depth);
        m_lineWidths.push_back(width);
        m_blockWidth = std::max(m_blockWidth, width);
    }
    // With no items, the block is 0 by 0 and nothing is drawn past the background.
    m_blockHeight = int(m_items.size()) * m_lineHeight;
    m_lettering = SkinPicture();
}

QPoint TScrollText::blockOrigin() const
{
    const IntPoint origin = ScrollGeometry::blockOrigin(m_direction, m_step, m_steps, width(),
                                                        height(), m_blockWidth, m_blockHeight);
    return QPoint(origin.x, origin.y);
}

void TScrollText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    const QPoint origin = blockOrigin();
    // When the block is entirely off the control, only the background is painted and no lettering
    // is built.
    if (!QRect(origin, blockSize()).intersects(rect()))
        return;
    // The lettering only moves from step to step: it is laid out and drawn
    // once, then placed. Drawn at the scale of what is painted on (the
    // screen's pixel ratio, or an image's when rendered there).
    const qreal ratio = std::max<qreal>(1, p.deviceTransform().m11());
    if (m_lettering.isNull())
        m_lettering = SkinPicture([this](qreal r) { return lettering(r); }, ratio);
    else
        m_lettering.matchRatio(ratio);
    // The image includes the margin, so it is drawn that far up and left of the block origin.
    p.drawImage(origin - QPoint(LetteringMargin, LetteringMargin), m_lettering.image());
}

QImage TScrollText::lettering(qreal ratio) const
{
    // A margin round the block for the raised and lowered copies and for
    // glyphs that reach past their advance.
    QImage image = artCanvas(
        QSize(m_blockWidth + 2 * LetteringMargin, m_blockHeight + 2 * LetteringMargin), ratio);
    QPainter p(&image);
    p.translate(LetteringMargin, LetteringMargin);
    p.setFont(font());
    const int ascent = QFontMetrics(font()).ascent();
    const int inset = ScrollGeometry::letteringOffset(m_textStyle, m_depth);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // x comes from the line's alignment within the widest line, plus the effect's inset. The
    // baseline sits one ascent below the line's top.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const int x =
            ScrollGeometry::lineLeft(m_alignment, m_lineWidths[std::size_t(i)], m_blockWidth) + inset;
        const int y = int(i) * m_lineHeight;
        const QPoint base(x, y + inset + ascent);
        const QPoint up(-m_depth, -m_depth);
        const QPoint down(m_depth, m_depth);
        const QString& line = m_items[i];
        // Effect copies go first, offset by m_depth: light up-left and dark down-right for raised,
        // the reverse for lowered, and dark down-right for a shadow. The plain text is drawn last
        // so it lies on top.
        switch (m_textStyle) {
        case TTextStyle::tsRaised:
            p.setPen(light);
            p.drawText(base + up, line);
            p.setPen(shadow);
            p.drawText(base + down, line);
            break;
        case TTextStyle::tsLowered:
            p.setPen(shadow);
            p.drawText(base + up, line);
            p.setPen(light);
            p.drawText(base + down, line);
            break;
        case TTextStyle::tsShaddow:
            p.setPen(shadow);
            p.drawText(base + down, line);
            break;
        case TTextStyle::tsNormal:
            break;
        }
        p.setPen(m_fontColor);
        p.drawText(base, line);
    }
    return image;
}

void TScrollText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shown = true;
    syncTimer();
}

void TScrollText::hideEvent(QHideEvent* event)
{
    // Also when the window is minimised, where the control still counts as
    // visible.
    QWidget::hideEvent(event);
    m_shown = false;
    syncTimer();
}

void TScrollText::changeEvent(QEvent* event)
{
    // A new font changes every measure. A palette change alters only the Light and Dark colours
    // baked into the lettering.
    if (event->type() == QEvent::FontChange) {
        measure();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        m_lettering = SkinPicture();
        update();
    }
    QWidget::changeEvent(event);
}

void TScrollText::announceText()
{
    // A screen reader reads the lines, which move too fast to follow.
    setAccessibleDescription(m_items.join(QLatin1Char('\n')));
}

QSize TScrollText::sizeHint() const
{
    return CreatedSize;
}
