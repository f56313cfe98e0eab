#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class Mixer;
class QTcpServer;
class QTcpSocket;
class QWebSocketServer;
class RemoteClient;
class RemoteMixerView;

// The remote: serves the page (built into the program) over HTTP and keeps
// every connected page in step with the Mixer over a WebSocket. Runs on the
// GUI thread without ever waiting: sockets are read when they are ready.
//
// Every request needs the token in its address; a WebSocket must come from
// the console's own page. Loopback only unless other devices are allowed.
class RemoteServer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // false: 127.0.0.1 only.
        bool allowNetwork = false;
        bool readOnly = false;
        // 0: any free port (tests).
        quint16 port = 0;
        QByteArray token;
    };
    // At most this many pages, and this many requests waiting for their head.
    static constexpr int MaxClients = 32;
    static constexpr int MaxPendingRequests = 16;
    // A request whose head has not arrived by then is closed.
    static constexpr int HeadTimeoutMs = 5000;

    explicit RemoteServer(Mixer& mixer, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens with these options (stopping first if running). False when
    // the port cannot be opened; errorString() says why.
    bool start(const Options& options);
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }
    // The addresses a browser opens: this computer's own with loopback
    // only, else one per network address of this computer.
    QStringList addresses() const;

    bool readOnly() const { return m_options.readOnly; }
    void setReadOnly(bool readOnly);
    int clientCount() const { return int(m_clients.size()); }

    // A fresh random token for addresses (URL-safe, 128 bits).
    static QByteArray newToken();

signals:
    void clientCountChanged(int count);
    // Started or stopped.
    void listeningChanged(bool listening);

private:
    void acceptConnections();
    void readHead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int code, const QByteArray& type = {}, const QByteArray& body = {});
    void forget(QTcpSocket* socket);
    void addClient();
    void removeClient(RemoteClient* client);
    void take(RemoteClient* client, const QByteArray& text);
    void flush();
    QStringList ownOrigins(const QTcpSocket* socket) const;

    Mixer& m_mixer;
    RemoteMixerView* m_view;
    QTcpServer* m_tcp;
    QWebSocketServer* m_ws;
    Options m_options;
    QString m_error;
    QHash<QTcpSocket*, QTimer*> m_pending;
    QList<RemoteClient*> m_clients;
    QTimer m_flush;
};
