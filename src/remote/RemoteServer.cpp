/*
 * Runs the remote's HTTP and WebSocket front on the GUI thread. The TCP server's connections wait
 * in m_pending, each with a deadline timer. readHead peeks until a whole head has arrived, then
 * either answers with a page, an asset or an error and closes, or hands the socket to the
 * WebSocket server. That server then leads to addClient. Each RemoteClient is sent the full state
 * on joining and again after its rate drops, and its messages go through RemoteMixerView. Mixer
 * changes are gathered by a zero-interval single-shot timer, so one flush sends the same updates
 * to every page.
 */
#include "RemoteServer.h"

#include "RemoteClient.h"
#include "RemoteLog.h"
#include "RemoteMessage.h"
#include "RemoteMixerView.h"
#include "RemoteRequest.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Reads a built-in resource; a failed open gives an empty body, which is still served with status
// 200.
QByteArray resource(const char* name)
{
    QFile f(QStringLiteral(":/remote/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray reason(int code)
{
    switch (code) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// IPv4-mapped addresses print as plain IPv4 to match the Origin a browser sends; other IPv6
// addresses are bracketed as in a URL.
QString hostText(const QHostAddress& a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    return QLatin1Char('[') + a.toString() + QLatin1Char(']');
}

} // namespace

RemoteServer::RemoteServer(Mixer& mixer, QObject* parent)
    : QObject(parent),
      m_mixer(mixer),
      m_view(new RemoteMixerView(mixer, this)),
      m_tcp(new QTcpServer(this)),
      m_ws(new QWebSocketServer(QStringLiteral("Tarnovelle"), QWebSocketServer::NonSecureMode, this))
{
    // Zero-interval single shot: many changes within one pass of the event loop restart it, but
    // cause only one flush.
    m_flush.setSingleShot(true);
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &RemoteServer::flush);
    // With no pages, updates are dropped at once so the dirty flags and the once-only
    // updatesPending signal are reset for the next page.
    connect(m_view, &RemoteMixerView::updatesPending, this, [this] {
        if (!m_clients.isEmpty())
            m_flush.start();
        else
            m_view->discardUpdates();
    });
    connect(m_tcp, &QTcpServer::newConnection, this, &RemoteServer::acceptConnections);
    connect(m_ws, &QWebSocketServer::newConnection, this, &RemoteServer::addClient);
}

RemoteServer::~RemoteServer()
{
    stop();
}

QByteArray RemoteServer::newToken()
{
    quint32 words[4];
    // Four 32-bit words give 16 random bytes; base64url without padding turns them into 22
    // characters, which passes the 16-character check in start.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool RemoteServer::start(const Options& options)
{
    stop();
    m_error.clear();
    // Checked before listening: a short token leaves the server stopped, with errorString saying
    // why.
    if (options.token.size() < 16) {
        m_error = QStringLiteral("The remote needs a token of at least 16 characters.");
        return false;
    }
    m_options = options;
    const QHostAddress where = options.allowNetwork ? QHostAddress(QHostAddress::Any)
                                                    : QHostAddress(QHostAddress::LocalHost);
    if (!m_tcp->listen(where, options.port)) {
        m_error = QStringLiteral("The remote cannot listen on port %1: %2")
                      .arg(options.port)
                      .arg(m_tcp->errorString());
        qCWarning(remoteLog, "%s", qPrintable(m_error));
        return false;
    }
    // Caps the connections Qt itself queues before acceptConnections takes them.
    m_tcp->setMaxPendingConnections(MaxPendingRequests);
    emit listeningChanged(true);
    return true;
}

void RemoteServer::stop()
{
    // Sockets still waiting for a head are cut off and their timers freed; listeningChanged(false)
    // is only emitted if the server was listening.
    const bool was = m_tcp->isListening();
    m_tcp->close();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        // Disconnected from this first, so the disconnected signal from abort cannot reach forget
        // and change m_pending while it is being iterated.
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
        delete it.value();
    }
    m_pending.clear();
    const bool hadClients = !m_clients.isEmpty();
    // std::exchange empties m_clients before the deletes, so any removeClient reached while
    // deleting finds nothing and returns.
    for (RemoteClient* c : std::exchange(m_clients, {}))
        delete c;
    m_flush.stop();
    if (hadClients)
        emit clientCountChanged(0);
    if (was)
        emit listeningChanged(false);
}

bool RemoteServer::isListening() const
{
    return m_tcp->isListening();
}

quint16 RemoteServer::port() const
{
    return m_tcp->serverPort();
}

void RemoteServer::setReadOnly(bool readOnly)
{
    // An unchanged flag sends nothing; a change resends the full state to every page, carrying the
    // new flag.
    if (m_options.readOnly == readOnly)
        return;
    m_options.readOnly = readOnly;
    // Pages change how they look: they are sent everything again.
    const QByteArray state = m_view->state(readOnly);
    for (RemoteClient* c : m_clients)
        c->send(state);
}

QStringList RemoteServer::addresses() const
{
    // For port 8642 this gives ":8642/<token>/", appended to each host below.
    const QString tail = QStringLiteral(":%1/%2/").arg(port()).arg(QString::fromLatin1(m_options.token));
    QStringList list;
    if (m_options.allowNetwork) {
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            const auto flags = i.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
                (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& e : i.addressEntries())
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    list.append(QStringLiteral("http://") + e.ip().toString() + tail);
        }
    }
    list.append(QStringLiteral("http://127.0.0.1") + tail);
    return list;
}

QStringList RemoteServer::ownOrigins(const QTcpSocket* socket) const
{
    const QString port = QStringLiteral(":%1").arg(socket->localPort());
    QStringList origins{QStringLiteral("http://") + hostText(socket->localAddress()) + port};
    if (socket->localAddress().isLoopback())
        origins.append(QStringLiteral("http://localhost") + port);
    return origins;
}

void RemoteServer::acceptConnections()
{
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        // Once MaxPendingRequests sockets are waiting for their heads, each further connection is
        // aborted at once.
        if (m_pending.size() >= MaxPendingRequests) {
            qCWarning(remoteLog, "%s: too many requests at once; closed",
                      qPrintable(socket->peerAddress().toString()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The timer has no parent: m_pending owns it, and forget, answer or the hand-off to the
        // WebSocket server delete it.
        auto* deadline = new QTimer;
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, socket] {
            qCWarning(remoteLog, "%s: request head not complete in time; closed",
                      qPrintable(socket->peerAddress().toString()));
            socket->abort();
            forget(socket);
        });
        deadline->start(HeadTimeoutMs);
        m_pending.insert(socket, deadline);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        // Bytes may already be buffered before readyRead was connected, so they are read now
        // instead of waiting for a signal that may not come.
        if (socket->bytesAvailable() > 0)
            readHead(socket);
    }
}

void RemoteServer::forget(QTcpSocket* socket)
{
    // Cleans up only sockets still pending; one already answered or handed over is no longer in
    // m_pending, so a late timeout leaves it alone.
    if (QTimer* t = m_pending.take(socket)) {
        delete t;
        socket->disconnect(this);
        socket->deleteLater();
    }
}

void RemoteServer::readHead(QTcpSocket* socket)
{
    // Ignores a socket that is no longer waiting for its head.
    if (!m_pending.contains(socket))
        return;
    // Peeked, not read: a WebSocket's handshake is read again by Qt's server.
    const QByteArray bytes = socket->peek(RemoteRequest::MaxHeadBytes);
    switch (RemoteRequest::headIn(bytes)) {
    case RemoteRequest::Head::Incomplete: return;
    case RemoteRequest::Head::TooLong:
        qCWarning(remoteLog, "%s: request head too long", qPrintable(socket->peerAddress().toString()));
        return answer(socket, 431);
    case RemoteRequest::Head::Complete: break;
    }
    const RemoteRequest request = RemoteRequest::parse(bytes);
    const RemoteRequest::Route route = request.route(m_options.token, ownOrigins(socket));
    switch (route) {
    case RemoteRequest::Route::Page: return answer(socket, 200, "text/html; charset=utf-8", resource("index.html"));
    case RemoteRequest::Route::Style: return answer(socket, 200, "text/css; charset=utf-8", resource("remote.css"));
    case RemoteRequest::Route::Script:
        return answer(socket, 200, "text/javascript; charset=utf-8", resource("remote.js"));
    case RemoteRequest::Route::Socket:
        // The page limit is checked at handshake time; the socket is still pending here, so answer
        // can close it with 503.
        if (m_clients.size() >= MaxClients) {
            qCWarning(remoteLog, "%s: already %d pages connected; refused",
                      qPrintable(socket->peerAddress().toString()), MaxClients);
            return answer(socket, 503);
        }
        // Removed from m_pending and disconnected from this before the hand-off, so neither the
        // deadline nor forget touches a socket the WebSocket server now owns.
        delete m_pending.take(socket);
        socket->disconnect(this);
        m_ws->handleConnection(socket);
        return;
    case RemoteRequest::Route::Forbidden:
        qCWarning(remoteLog, "%s: refused %s (token or origin)", qPrintable(socket->peerAddress().toString()),
                  request.method().constData());
        return answer(socket, 403);
    case RemoteRequest::Route::BadRequest:
        qCWarning(remoteLog, "%s: malformed request", qPrintable(socket->peerAddress().toString()));
        return answer(socket, 400);
    case RemoteRequest::Route::NotFound: return answer(socket, 404);
    case RemoteRequest::Route::MethodNotAllowed: return answer(socket, 405);
    }
}

void RemoteServer::answer(QTcpSocket* socket, int code, const QByteArray& type, const QByteArray& body)
{
    // Code 404, for example, gives the status line "HTTP/1.1 404 Not Found".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason(code) + "\r\n";
    // The cache and content-security headers go only with a typed body; error answers carry only
    // the length and Connection: close.
    if (!type.isEmpty()) {
        head += "Content-Type: " + type + "\r\n";
        head += "Cache-Control: no-store\r\n"
                "X-Content-Type-Options: nosniff\r\n"
                "Referrer-Policy: no-referrer\r\n"
                "Content-Security-Policy: default-src 'self'; connect-src 'self'; "
                "img-src 'self' data:; frame-ancestors 'none'\r\n";
    }
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    // The head was only peeked: drop it now, and whatever else came with it.
    socket->readAll();
    socket->write(head + body);
    delete m_pending.take(socket);
    socket->disconnect(this);
    // Deleted once the peer side has closed; if disconnectFromHost finishes at once, the socket is
    // already unconnected and is deleted below instead.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void RemoteServer::addClient()
{
    // Each page gets the full state as its first message, sent before clientCountChanged.
    while (QWebSocket* socket = m_ws->nextPendingConnection()) {
        auto* client = new RemoteClient(socket, this);
        connect(client, &RemoteClient::message, this, &RemoteServer::take);
        connect(client, &RemoteClient::gone, this, &RemoteServer::removeClient);
        // After a run of rate drops, the page's view may be out of step, so it is sent the full
        // state again.
        connect(client, &RemoteClient::missed, this,
                [this](RemoteClient* c) { c->send(m_view->state(m_options.readOnly)); });
        m_clients.append(client);
        client->send(m_view->state(m_options.readOnly));
        emit clientCountChanged(clientCount());
    }
}

void RemoteServer::removeClient(RemoteClient* client)
{
    // A client that is not in the list is ignored, so a second gone for the same client emits
    // nothing.
    if (!m_clients.removeOne(client))
        return;
    // deleteLater, because this runs from the client's own gone signal.
    client->deleteLater();
    emit clientCountChanged(clientCount());
}

void RemoteServer::take(RemoteClient* client, const QByteArray& text)
{
    // Any reason, whether from parsing or from the read-only check, is logged and sent back only
    // to the page that sent the message, as a "refused" message.
    const QString error = m_view->handle(text, m_options.readOnly);
    if (error.isEmpty())
        return;
    qCWarning(remoteLog, "%s: dropped a message: %s", qPrintable(client->peer()), qPrintable(error));
    client->send(RemoteMessage::refused(error));
}

void RemoteServer::flush()
{
    // Built once and sent to every page in the same order, strips before status.
    const QList<QByteArray> updates = m_view->takeUpdates();
    for (RemoteClient* c : m_clients)
        for (const QByteArray& u : updates)
            c->send(u);
}
