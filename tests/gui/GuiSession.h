#pragma once

// The real program in a private X server, sending to jack_midi_dump over a
// private JACK server:
//
//   GuiSession s;
//   ASSERT_TRUE(s.start()) << s.error();           // Xvfb, jackd, dump, zpktarn
//   s.drag(QPoint(111, 500), QPoint(111, 420));    // panel coordinates
//   auto msgs = s.waitForMessages(2);
//
// Everything is stopped by PID when the session goes. The console starts on
// its own virtual port (the stored port index is out of range), which the
// session connects to the dump.

#include "JackServer.h"
#include "MidiDumpParser.h"
#include "ProcessGuard.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class GuiSession
{
public:
    GuiSession();
    ~GuiSession();

    struct Options
    {
        // Extra arguments for zpktarn (a mixer file, say).
        QStringList arguments;
        // A private session bus with the accessibility bus on it, and the
        // console's accessibility always on.
        bool accessibility = false;
    };
    bool start(const Options& options);
    bool start() { return start(Options{}); }
    QString error() const { return m_error; }
    QString configDir() const { return m_config.path(); }

    // Pointer actions in panel coordinates (the panel sits under the menu bar).
    bool click(const QPoint& panelPoint, int button = 1);
    bool drag(const QPoint& from, const QPoint& to);
    bool key(const QString& keys);

    std::vector<MidiBytes> messages();
    // Waits until the dump has printed at least `count` messages.
    std::vector<MidiBytes> waitForMessages(std::size_t count, int timeoutMs = 20000);
    // Waits until the dump has printed nothing new for `quietMs`.
    std::vector<MidiBytes> settle(int quietMs = 800);

    // Runs a tool with the session's DISPLAY (and bus); its output.
    QString tool(const QString& program, const QStringList& arguments, bool* ok = nullptr);
    // Runs the AT-SPI driver script with these commands; its output.
    QString accessible(const QStringList& commands, bool* ok = nullptr);

private:
    bool xdo(const QStringList& arguments);
    QPoint toWindow(const QPoint& panelPoint) const;

    QTemporaryDir m_config;
    QString m_display;
    QString m_bus;
    QString m_window;
    int m_menuHeight = 0;
    QString m_error;
    std::unique_ptr<ProcessGuard> m_app;
    std::unique_ptr<ProcessGuard> m_dump;
    std::unique_ptr<ProcessGuard> m_xvfb;
    std::unique_ptr<ProcessGuard> m_dbus;
    std::unique_ptr<ProcessGuard> m_atspi;
    // Stops first (see JackServer).
    std::unique_ptr<JackServer> m_server;
};
