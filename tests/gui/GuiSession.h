#pragma once

// The real program in a private X server, sending to a recorder of the
// test's own on a private JACK server:
//
//   GuiSession s;
//   ASSERT_TRUE(s.start()) << s.error();           // Xvfb, jackd, recorder, zpktarn
//   s.drag(QPoint(111, 500), QPoint(111, 420));    // panel coordinates
//   auto msgs = s.settle();
//
// The recorder's input is the only MIDI port on the server and the stored
// settings select port 0, so the console opens it directly at start-up and
// nothing it sends can be missed (a command-line file's refresh included).
// Everything is stopped by PID when the session goes.

#include "JackMidiRecorder.h"
#include "JackServer.h"
#include "ProcessGuard.h"

#include <QByteArray>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class GuiSession
{
public:
    using Message = JackMidiRecorder::Message;

    GuiSession();
    ~GuiSession();

    struct Options
    {
        // Extra arguments for zpktarn (a mixer file, say).
        QStringList arguments;
        // A private session bus with the accessibility bus on it, and the
        // console's accessibility always on.
        bool accessibility = false;
        // Wait for the main window before returning.
        bool waitForWindow = true;
        // More "key=value" lines for the stored settings.
        QStringList settings;
        // No stored settings: the console's very first start.
        bool firstStart = false;
        // Runs once the JACK server is up, before the program starts (other
        // clients the program should find at start-up); false fails start().
        std::function<bool()> beforeProgram;
    };
    bool start(const Options& options);
    bool start() { return start(Options{}); }
    QString error() const { return m_error; }
    // Stops the program and starts it again on the same servers with the
    // settings it left and these arguments.
    bool restartProgram(const QStringList& arguments = {});
    JackServer& server() { return *m_server; }
    // The program's output and the server's ports, for failure messages.
    std::string diagnosis();

    // Pointer actions in panel coordinates (the panel sits under the menu bar).
    bool click(const QPoint& panelPoint, int button = 1);
    bool drag(const QPoint& from, const QPoint& to);
    // Focuses the console (there is no window manager) and types `keys`.
    bool key(const QString& keys);
    // The program's visible windows (the main window, a message box...).
    QStringList windows();

    std::vector<Message> messages() { return m_recorder->messages(); }
    // Waits until at least `count` messages arrived.
    std::vector<Message> waitForMessages(std::size_t count, int timeoutMs = 20000);
    // Waits until nothing new arrived for `quietMs`.
    std::vector<Message> settle(int quietMs = 800);
    // Events the recorder could not keep (should stay 0).
    int dropped() const { return m_recorder->dropped(); }

    // The program's data folder (XDG_DATA_HOME), private to the session.
    QString dataHome() const { return m_config.filePath(QStringLiteral("share")); }
    // Waits until a JACK port of this name exists on the session's server.
    bool waitForPort(const QString& port);
    // The recorder leaves the server, as a program that exits does, and one
    // of the same name comes back; messages() is what the one there now got.
    void stopRecorder();
    bool startRecorder();
    // Stops the JACK server under its clients and starts it again under its
    // name, with a new recorder.
    void stopServer();
    bool startServer();
    // The status line as a screen reader reads it (with `accessibility`),
    // once it says `text`; empty when it does not in time.
    QString waitForStatus(const QString& text, int timeoutMs = 20000);
    // Waits until a visible window of the program has this exact title;
    // its id, or empty.
    QString waitForWindowNamed(const QString& title, int timeoutMs = 20000);
    // Waits until no visible window has this exact title.
    bool waitForWindowGone(const QString& title, int timeoutMs = 20000);
    // Focuses window `id` and types `keys` (xdotool key names) there.
    bool keyIn(const QString& id, const QStringList& keys);

    // Runs a tool with the session's DISPLAY (and bus); its output.
    QString tool(const QString& program, const QStringList& arguments, bool* ok = nullptr);
    // Runs the AT-SPI driver script with these commands; its output.
    QString accessible(const QStringList& commands, bool* ok = nullptr);

    // For benchmarks that drive the pointer themselves or start other
    // programs on the same X server.
    QString display() const { return m_display; }
    // The private session bus (accessibility sessions only).
    QString bus() const { return m_bus; }
    QString windowId() const { return m_window; }
    qint64 programPid() const;
    // Ends the program with SIGTERM, as a desktop session does; true when
    // it closed by itself with exit code 0.
    bool terminateProgram();
    // The program's stored settings file.
    QString settingsFile() const { return m_config.filePath(QStringLiteral("Brisk/Tarnovelle.conf")); }
    QPoint toWindow(const QPoint& panelPoint) const;

private:
    bool xdo(const QStringList& arguments);
    bool findWindow();

    QTemporaryDir m_config;
    QString m_display;
    QString m_bus;
    QString m_window;
    int m_menuHeight = 0;
    QString m_error;
    std::unique_ptr<ProcessGuard> m_app;
    QProcessEnvironment m_appEnvironment;
    bool m_waitForWindow = true;
    std::unique_ptr<JackMidiRecorder> m_recorder;
    std::unique_ptr<ProcessGuard> m_xvfb;
    std::unique_ptr<ProcessGuard> m_dbus;
    std::unique_ptr<ProcessGuard> m_atspi;
    // Stops first (see JackServer).
    std::unique_ptr<JackServer> m_server;
};
