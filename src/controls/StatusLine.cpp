/*
 * Keeps the current status text and appends a pending send failure to the next line shown, once.
 */
#include "StatusLine.h"

#include <QStatusBar>

void StatusLine::show(const QString& text)
{
    m_text = text;
    if (!m_pendingFailure.isEmpty()) {
        m_text += QStringLiteral("  [MIDI not sent: %1]").arg(m_pendingFailure);
        // Cleared here so the failure shows on one line only.
        m_pendingFailure.clear();
    }
    if (m_bar)
        m_bar->showMessage(m_text);
}

void StatusLine::noteSendFailure(const QString& error)
{
    m_pendingFailure = error;
}
