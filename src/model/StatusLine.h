#pragma once

#include <QObject>
#include <QString>

// The one status line every command and control move ends with. A send that
// failed since the last line is reported once, appended to the next line.
// Views show `text()` and follow `textChanged`.
class StatusLine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void show(const QString& text);
    QString text() const { return m_text; }

    // Called by the output when a send fails; reported with the next line.
    void noteSendFailure(const QString& error);

signals:
    void textChanged(const QString& text);

private:
    QString m_text;
    QString m_pendingFailure;
};
