/*
 * Recognises and routes one HTTP request head without sockets. headIn tells the caller whether the
 * bytes so far end the head within the limit. parse splits the start line and headers, keeping the
 * method, the path, a single Origin, and whether both Upgrade: websocket and Connection: upgrade
 * appear. route then checks the token, the method, the path and the origin, in that order.
 */
#include "RemoteRequest.h"

#include <QList>

namespace {
constexpr QByteArrayView HeadEnd("\r\n\r\n");

bool headerHasToken(QByteArrayView value, QByteArrayView token)
{
    // The header value is split on commas and compared without case, so "keep-alive, Upgrade"
    // counts as upgrade.
    for (const QByteArray& part : value.toByteArray().split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

RemoteRequest::Head RemoteRequest::headIn(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf(HeadEnd);
    // The whole head, its blank line included, must fit in MaxHeadBytes; a terminator found past
    // that limit counts as TooLong, not Complete.
    if (end >= 0 && end + HeadEnd.size() <= MaxHeadBytes)
        return Head::Complete;
    if (end >= 0 || bytes.size() >= MaxHeadBytes)
        return Head::TooLong;
    return Head::Incomplete;
}

RemoteRequest RemoteRequest::parse(QByteArrayView head)
{
    RemoteRequest r;
    const qsizetype end = head.indexOf(HeadEnd);
    if (end < 0 || end + HeadEnd.size() > MaxHeadBytes)
        return r;
    const QList<QByteArray> lines = head.first(end).toByteArray().split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.") || !start[1].startsWith('/'))
        return r;
    r.m_method = start[0];
    r.m_path = start[1];
    bool upgradeWebSocket = false;
    bool connectionUpgrade = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // A header line with no colon, or with nothing before it, makes the whole request invalid.
        if (colon <= 0)
            return r;
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "origin") {
            // Two origins are no origin.
            if (!r.m_origin.isNull())
                return r;
            r.m_origin = value;
        } else if (name == "upgrade") {
            // A later Upgrade or Connection header replaces the verdict of an earlier one.
            upgradeWebSocket = headerHasToken(value, "websocket");
        } else if (name == "connection") {
            connectionUpgrade = headerHasToken(value, "upgrade");
        }
    }
    r.m_upgrade = upgradeWebSocket && connectionUpgrade;
    r.m_valid = true;
    return r;
}

bool RemoteRequest::sameToken(QByteArrayView a, QByteArrayView b)
{
    // Different lengths or empty input never match; otherwise every byte is XORed into diff with
    // no early exit.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

RemoteRequest::Route RemoteRequest::route(QByteArrayView token, const QStringList& ownOrigins) const
{
    if (!m_valid)
        return Route::BadRequest;
    // "/<token>/<rest>", the query (if any) ignored.
    QByteArrayView path = m_path;
    if (const qsizetype q = path.indexOf('?'); q >= 0)
        path = path.first(q);
    path = path.sliced(1);
    const qsizetype slash = path.indexOf('/');
    // The token is checked before the method, so a wrong token is Forbidden whatever the method;
    // "/abc/ws?x=1" gives token "abc" and rest "ws".
    if (slash < 0 || !sameToken(path.first(slash), token))
        return Route::Forbidden;
    const QByteArrayView rest = path.sliced(slash + 1);
    if (m_method != "GET")
        return Route::MethodNotAllowed;
    if (rest == "ws") {
        if (!m_upgrade)
            return Route::BadRequest;
        if (!ownOrigins.contains(QString::fromLatin1(m_origin)))
            return Route::Forbidden;
        return Route::Socket;
    }
    // An upgrade request for anything but ws is NotFound rather than being served as a page.
    if (m_upgrade)
        return Route::NotFound;
    if (rest.isEmpty() || rest == "index.html")
        return Route::Page;
    if (rest == "remote.css")
        return Route::Style;
    if (rest == "remote.js")
        return Route::Script;
    return Route::NotFound;
}
