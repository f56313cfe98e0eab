/*
 * Wraps one WebSocket peer: rate-limits and size-limits what it sends in, forwards text messages
 * as UTF-8 bytes and closes it when it stops reading. The client owns its socket and reports
 * rate-drop runs, departure and messages through signals.
 */
#include "RemoteClient.h"

#include "RemoteLog.h"
#include "RemoteMessage.h"

#include <QWebSocket>

RemoteClient::RemoteClient(QWebSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    // Reparented so deleting the client also deletes the socket.
    m_socket->setParent(this);
    m_peer = m_socket->peerAddress().toString();
    // A frame or message over MaxBytes makes the socket close with CloseCodeTooMuchData, which the
    // disconnected handler logs.
    m_socket->setMaxAllowedIncomingFrameSize(RemoteMessage::MaxBytes);
    m_socket->setMaxAllowedIncomingMessageSize(RemoteMessage::MaxBytes);
    // Millisecond timestamps for the rate limiter.
    m_clock.start();
    // Single-shot and restarted at each drop, so it fires 250 ms after the last drop, logs the
    // run's count and resets it.
    m_missedRun.setSingleShot(true);
    m_missedRun.setInterval(250);
    connect(&m_missedRun, &QTimer::timeout, this, [this] {
        qCWarning(remoteLog, "%s: %d messages dropped for rate", qPrintable(m_peer), m_droppedForRate);
        m_droppedForRate = 0;
        emit missed(this);
    });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &RemoteClient::received);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray&) { drop(QStringLiteral("binary message")); });
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            qCWarning(remoteLog, "%s: message too long; closed", qPrintable(m_peer));
        emit gone(this);
    });
}

RemoteClient::~RemoteClient()
{
    // Disconnected first so the disconnected signal abort() may raise does not emit gone from a
    // client being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void RemoteClient::received(const QString& text)
{
    // A message the rate limiter refuses at this time is dropped, not queued.
    if (!m_rate.take(m_clock.elapsed())) {
        // One line for a run of dropped messages, not one each; the run ends
        // a quarter second after its last drop.
        if (m_droppedForRate++ == 0)
            qCWarning(remoteLog, "%s: too many messages; dropping until it slows down", qPrintable(m_peer));
        m_missedRun.start();
        return;
    }
    emit message(this, text.toUtf8());
}

void RemoteClient::drop(const QString& why)
{
    qCWarning(remoteLog, "%s: dropped a message: %s", qPrintable(m_peer), qPrintable(why));
}

void RemoteClient::send(const QByteArray& text)
{
    // A peer whose unsent backlog exceeds MaxBacklogBytes is closed rather than buffered further.
    if (m_socket->bytesToWrite() > MaxBacklogBytes) {
        qCWarning(remoteLog, "%s: not reading what it is sent; closing it", qPrintable(m_peer));
        close();
        return;
    }
    m_socket->sendTextMessage(QString::fromUtf8(text));
}

void RemoteClient::close()
{
    m_socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
}
