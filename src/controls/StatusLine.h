#pragma once

#include <QString>

class QStatusBar;

// The one status line every command and control move ends with. A send that
// failed since the last line is reported once, appended to the next line.
class StatusLine
{
public:
    explicit StatusLine(QStatusBar* bar = nullptr) : m_bar(bar) {}

    void show(const QString& text);
    QString text() const { return m_text; }

    // Called by the output when a send fails; reported with the next line.
    void noteSendFailure(const QString& error);

private:
    QStatusBar* m_bar;
    QString m_text;
    QString m_pendingFailure;
};
