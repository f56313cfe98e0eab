/*
 * Shows a label as a clickable link whose palette and font change while the pointer is over it.
 * Enter and inside moves call hoverIn, which saves the label's font and applies the on-move
 * colours and added styles; leave calls hoverOut, which restores the off-move colours and the
 * saved font. A left press and release inside the label, or Return, Enter or Space, emit OnClick.
 * Focus reached by keyboard draws a focus frame after the normal paint.
 */
#include "TJLabel.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TJLabel::TJLabel(QWidget* parent) : TJLabel(QString(), parent) {}

TJLabel::TJLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), m_onMoveBColor(palette().color(QPalette::Window)),
      m_onMoveFColor(palette().color(QPalette::Link)),
      m_offMoveBColor(palette().color(QPalette::Window)),
      m_offMoveFColor(palette().color(QPalette::WindowText))
{
    // Moves over the label are followed without a button held, so the look
    // can come back when the window becomes active under a resting pointer.
    setMouseTracking(true);
    // The filled background is what makes the Window colour set by showLook visible;
    // setTransparent turns the fill off.
    setAutoFillBackground(true);
}

void TJLabel::setTransparent(bool transparent)
{
    m_transparent = transparent;
    setAutoFillBackground(!transparent);
    update();
}

QFont TJLabel::styled(QFont font, FontStyles styles)
{
    // Styles are only ever added, so a font that is already bold stays bold even when Bold is not
    // in styles.
    if (styles & Bold)
        font.setBold(true);
    if (styles & Italic)
        font.setItalic(true);
    if (styles & Underline)
        font.setUnderline(true);
    if (styles & StrikeOut)
        font.setStrikeOut(true);
    return font;
}

void TJLabel::showLook(const QColor& background, const QColor& text, const QFont& font)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
    setFont(font);
}

void TJLabel::hoverIn()
{
    // The m_inside check matters: a second hoverIn would save the already styled font as the rest
    // font, and hoverOut would then leave the hover style on.
    if (!m_onEnabled || m_inside)
        return;
    // A disabled label or an inactive window gets no hover look; a later move inside calls hoverIn
    // again once these conditions hold.
    if (!isEnabled() || !isVisible() || !window()->isActiveWindow())
        return;
    m_inside = true;
    m_restFont = font();
    showLook(m_onMoveBColor, m_onMoveFColor, styled(m_restFont, m_onStyles));
}

void TJLabel::hoverOut()
{
    if (!m_inside)
        return;
    m_inside = false;
    // The label's own style comes back, so a bold link stays bold.
    showLook(m_offMoveBColor, m_offMoveFColor, m_restFont);
}

void TJLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    hoverIn();
}

void TJLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    hoverOut();
}

void TJLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (rect().contains(event->position().toPoint()))
        hoverIn();
}

void TJLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TJLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A press that began inside but is released outside is no click: a press at (5,5) released at
    // (-3,5) emits nothing.
    const bool clicked = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked)
        emit OnClick(this);
}

void TJLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key down emits once, not once per auto-repeat.
        if (!event->isAutoRepeat())
            emit OnClick(this);
        event->accept();
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void TJLabel::focusInEvent(QFocusEvent* event)
{
    // Only focus gained by Tab, Backtab or a shortcut shows the frame; focus gained by a mouse
    // click sets this false.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                      event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    update();
    QLabel::focusInEvent(event);
}

void TJLabel::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QLabel::focusOutEvent(event);
}

void TJLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !m_keyboardFocus)
        return;
    QPainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}
