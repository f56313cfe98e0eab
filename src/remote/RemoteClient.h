#pragma once

#include "RemoteRateLimit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QWebSocket;

// One connected page: its WebSocket, bounded in message size, rate and
// what may wait unsent. Reports each text message it may take; drops the
// rest with a log line.
class RemoteClient : public QObject
{
    Q_OBJECT
public:
    // Messages a page may send: 120 a second, bursts of 60.
    static constexpr int RatePerSecond = 120;
    static constexpr int RateBurst = 60;
    // A page that lets this much wait unread is cut off.
    static constexpr qint64 MaxBacklogBytes = 1 << 20;

    RemoteClient(QWebSocket* socket, QObject* parent);
    ~RemoteClient() override;

    void send(const QByteArray& text);
    QString peer() const { return m_peer; }
    void close();

signals:
    void message(RemoteClient* client, const QByteArray& text);
    void gone(RemoteClient* client);
    // Messages were dropped for rate: the page shows moves that were not
    // made, and is sent everything again once the run of drops is over.
    void missed(RemoteClient* client);

private:
    void received(const QString& text);
    void drop(const QString& why);

    QWebSocket* m_socket;
    QString m_peer;
    RemoteRateLimit m_rate{RatePerSecond, RateBurst};
    QElapsedTimer m_clock;
    int m_droppedForRate = 0;
    QTimer m_missedRun;
};
