/*
 * Keeps the status text, appending any pending send failure once to the next line shown.
 */
#include "StatusLine.h"

void StatusLine::show(const QString& text)
{
    m_text = text;
    if (!m_pendingFailure.isEmpty()) {
        m_text += QStringLiteral("  [MIDI not sent: %1]").arg(m_pendingFailure);
        m_pendingFailure.clear();
    }
    emit textChanged(m_text);
}

void StatusLine::noteSendFailure(const QString& error)
{
    m_pendingFailure = error;
}
