#include "StatusLineView.h"

#include "StatusLine.h"

StatusLineView::StatusLineView(StatusLine& status, QWidget* parent) : QLabel(parent), m_status(status)
{
    setObjectName(QStringLiteral("StatusText"));
    setTextFormat(Qt::PlainText);
    setAccessibleDescription(QStringLiteral("Status"));
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &StatusLineView::showText);
    connect(&status, &StatusLine::textChanged, &m_pending, [this] {
        if (!m_pending.isActive())
            m_pending.start();
    });
    showText();
}

void StatusLineView::showText()
{
    // Once the window shows, the line keeps the place it was given: a new
    // text then repaints the line alone instead of laying out the window.
    if (isVisible() && minimumSize() != maximumSize())
        setFixedSize(size());
    // The label's name is its text: QLabel says once that it changed.
    setText(m_status.text());
}
