#pragma once

// Opening on JACK returns at once and the port is "opening" until the
// stack's thread answers on the event loop, and a listing gives the list
// the stack's thread made last. A test or a measurement that needs the port
// open, or a port just registered listed, waits for it here.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

// Runs the event loop until the open of `port` (a TMidiOutput or a
// TMidiInput) is answered, at most `timeoutMs`; whether the port is open.
template <typename Port> bool waitUntilOpened(Port& port, int timeoutMs = 20000)
{
    if (port.isOpening()) {
        QEventLoop loop;
        QObject::connect(&port, &Port::opened, &loop, &QEventLoop::quit);
        QObject::connect(&port, &Port::openFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return port.isOpen() && !port.isOpening();
}

// OpenDevice, then waitUntilOpened.
template <typename Port> bool openAndWait(Port& port, int timeoutMs = 20000)
{
    return port.OpenDevice() && waitUntilOpened(port, timeoutMs);
}

// Polls the port list of `port`'s backend until it holds `name` (a port
// registered a moment ago is listed once the stack's thread has seen it),
// at most `timeoutMs`; whether it does.
template <typename Port>
bool waitUntilListed(Port& port, const QString& name, int timeoutMs = 20000)
{
    const std::string wanted = name.toStdString();
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const std::vector<std::string> names = port.backend().portNames();
        if (std::find(names.begin(), names.end(), wanted) != names.end())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}
