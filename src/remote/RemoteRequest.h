#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// The head of one HTTP request to the remote, and what the remote answers
// it. Pure: no sockets.
//
// Every address carries the token as its first path segment:
//   /<token>/            the page        /<token>/remote.css  its style
//   /<token>/remote.js   its script      /<token>/ws          the WebSocket
class RemoteRequest
{
public:
    // Longest request head taken; a longer one is refused.
    static constexpr qsizetype MaxHeadBytes = 8192;

    enum class Head { Incomplete, Complete, TooLong };
    // Whether `bytes` (what has arrived so far) hold a whole head.
    static Head headIn(QByteArrayView bytes);

    // Reads a whole head; malformed heads give valid() == false.
    static RemoteRequest parse(QByteArrayView head);

    enum class Route { Page, Style, Script, Socket, BadRequest, Forbidden, NotFound, MethodNotAllowed };
    // `ownOrigins`: the origins of the console's own page
    // ("http://192.168.1.20:8642"); a WebSocket from any other is forbidden.
    Route route(QByteArrayView token, const QStringList& ownOrigins) const;

    bool valid() const { return m_valid; }
    QByteArray method() const { return m_method; }
    QByteArray path() const { return m_path; }
    QByteArray origin() const { return m_origin; }
    bool upgrade() const { return m_upgrade; }

    // Compares in time independent of where the two differ.
    static bool sameToken(QByteArrayView a, QByteArrayView b);

private:
    bool m_valid = false;
    QByteArray m_method;
    QByteArray m_path;
    QByteArray m_origin;
    bool m_upgrade = false;
};
