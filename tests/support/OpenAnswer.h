#pragma once

// Opening on JACK returns at once and the port is "opening" until the
// stack's thread answers on the event loop. A test or a measurement that
// needs the port open runs the loop until it has answered.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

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
