/*
 * Runs the program under test inside a private Xvfb display, on a private JACK server with a MIDI
 * recorder attached, and drives it through xdotool, xwininfo and an AT-SPI script. start() brings
 * the pieces up in a fixed order: X server, JACK server, recorder, the caller's extra clients, the
 * settings file, then the optional session and accessibility buses. It stores the resulting
 * environment, which restartProgram() reuses for every launch. Each helper tool runs through
 * tool(), which records failures in m_error for diagnosis(). Pointer and key actions use m_window
 * and m_menuHeight, which findWindow() sets.
 */
#include "GuiSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

GuiSession::GuiSession() = default;

GuiSession::~GuiSession()
{
    // Program first, then the server, then the rest. The recorder closes
    // after the server: a client deactivating while the server still waits
    // for the killed program's client holds the test for about 20 s.
    m_app.reset();
    // m_server is still null when start() returned before creating it.
    if (m_server)
        m_server->stop();
    m_recorder.reset();
    m_atspi.reset();
    m_dbus.reset();
    m_xvfb.reset();
    m_server.reset();
}

QString GuiSession::tool(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    if (!m_bus.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // Success needs all three: finishing within 20 s, a normal exit and exit code 0. A timeout, a
    // crash or a nonzero code all count as failure.
    const bool done = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    // m_error is only ever overwritten, never cleared on success. Stdout is returned either way,
    // so callers that ignore ok still parse whatever was printed.
    if (!done)
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                  QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool GuiSession::xdo(const QStringList& arguments)
{
    bool ok = false;
    tool(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

QString GuiSession::accessible(const QStringList& commands, bool* ok)
{
    // The driver script path comes from TARN_ATSPI_DRIVER; the commands follow it as script
    // arguments.
    return tool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(TARN_ATSPI_DRIVER)} + commands, ok);
}

bool GuiSession::start(const Options& options)
{
    // A private X server on a free display.
    m_xvfb = std::make_unique<ProcessGuard>(
        QStringLiteral("Xvfb"),
        QStringList{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!m_xvfb->start()) {
        m_error = m_xvfb->errorText();
        return false;
    }
    // With -displayfd 1, Xvfb prints its chosen display number on stdout. The pattern waits for a
    // line of digits only, so an output of "99\n" gives m_display ":99".
    static const QRegularExpression number(QStringLiteral("^(\\d+)\\s*$"), QRegularExpression::MultilineOption);
    if (!m_xvfb->waitForOutput([](const QString& out) { return number.match(out).hasMatch(); })) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb->output();
        return false;
    }
    m_display = QLatin1Char(':') + number.match(m_xvfb->output()).captured(1);

    m_server = std::make_unique<JackServer>();
    if (!m_server->start()) {
        m_error = m_server->errorText();
        return false;
    }
    // The recorder joins before the program exists, so its input is the port the program finds at
    // start-up; beforeProgram's clients are added after it.
    if (!startRecorder())
        return false;
    if (options.beforeProgram && !options.beforeProgram()) {
        m_error = QStringLiteral("the session's own clients did not start");
        return false;
    }

    // Stored settings of this release that select port 0: the recorder. A
    // first start has none, and its scan also ends on port 0.
    QDir(m_config.path()).mkpath(QStringLiteral("Brisk"));
    if (!options.firstStart) {
        QFile conf(m_config.filePath(QStringLiteral("Brisk/Tarnovelle.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write settings");
            return false;
        }
        // WriteOnly truncates any earlier file. The caller's lines follow the fixed [General]
        // block, one per line, unchanged.
        conf.write("[General]\nVersion=220199060\nselectedMidiOutput=0\nmidiApi=jack\nWindowLeft=0\nWindowTop=0\n");
        for (const QString& line : options.settings)
            conf.write(line.toUtf8() + '\n');
        conf.close();
    }

    // Starting from the JACK server's environment is what lets the program reach the private
    // server rather than a system one.
    QProcessEnvironment env = m_server->environment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    if (options.accessibility) {
        m_dbus = std::make_unique<ProcessGuard>(
            QStringLiteral("dbus-daemon"), QStringList{"--session", "--nofork", "--print-address=1"});
        // dbus-daemon prints its address on stdout; the capture takes the first line starting with
        // "unix:" up to whitespace.
        static const QRegularExpression address(QStringLiteral("^(unix:\\S+)"), QRegularExpression::MultilineOption);
        if (!m_dbus->start() ||
            !m_dbus->waitForOutput([](const QString& out) { return address.match(out).hasMatch(); })) {
            m_error = QStringLiteral("no session bus: ") + m_dbus->output();
            return false;
        }
        m_bus = address.match(m_dbus->output()).captured(1);
        // The launcher gets the bus through a copy; the program's env takes that bus only once the
        // launcher has started.
        QProcessEnvironment busEnv = env;
        busEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
        m_atspi = std::make_unique<ProcessGuard>(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                                 QStringList{"--launch-immediately"}, busEnv);
        if (!m_atspi->start()) {
            m_error = m_atspi->errorText();
            return false;
        }
        env = busEnv;
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    // Whatever the program registers stays in the session.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("TARNOVELLE_MIDI_API"), QStringLiteral("jack"));
    // Kept so that restartProgram() launches with exactly the same environment on the same
    // servers.
    m_appEnvironment = env;
    m_waitForWindow = options.waitForWindow;
    return restartProgram(options.arguments);
}

bool GuiSession::restartProgram(const QStringList& arguments)
{
    // SIGTERM closes it as Exit does (settings written, JACK clients closed).
    if (m_app)
        m_app->stop();
    m_app.reset();
    // Clearing the id makes key() search for the new window instead of using the old one.
    m_window.clear();
    m_app = std::make_unique<ProcessGuard>(QStringLiteral(TARN_ZPKTARN), arguments, m_appEnvironment);
    if (!m_app->start()) {
        m_error = m_app->errorText();
        return false;
    }
    return !m_waitForWindow || findWindow();
}

std::string GuiSession::diagnosis()
{
    // Each part becomes empty when its object is absent, so this still works after start() failed
    // early.
    return (m_error + QStringLiteral("\nports: ") + (m_server ? m_server->ports().join(QStringLiteral(", ")) : QString()) +
            QStringLiteral("\nprogram output:\n") + (m_app ? m_app->output() : QString()))
        .toStdString();
}

QStringList GuiSession::windows()
{
    // Failure is not reported here; SkipEmptyParts turns an empty output into an empty list.
    return tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "ZPK64 Tarnovelle"})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool GuiSession::findWindow()
{
    // The main window appears once the splash has done its work.
    bool ok = false;
    // --sync makes xdotool wait until a match exists, which is still bounded by tool()'s 20-s
    // limit. Of several matches, the last id is kept.
    const QString ids = tool(QStringLiteral("xdotool"),
                             {"search", "--sync", "--onlyvisible", "--name", "ZPK64 Tarnovelle"}, &ok);
    if (!ok || ids.trimmed().isEmpty())
        return false;
    m_window = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last().trimmed();
    // The menu bar's height: the window is 595 panel pixels plus menu and status bar.
    const QString geometry = tool(QStringLiteral("xwininfo"), {"-id", m_window});
    static const QRegularExpression height(QStringLiteral("Height:\\s+(\\d+)"));
    const int h = height.match(geometry).captured(1).toInt();
    // Example: a height of 647 gives (647 - 595) / 2 + 2 = 28. When xwininfo prints no height,
    // toInt() gives 0, so (0 - 595) / 2 + 2 = -295, which clamps to 15.
    m_menuHeight = qBound(15, (h - 595) / 2 + 2, 40);
    return true;
}

qint64 GuiSession::programPid() const
{
    return m_app ? m_app->pid() : 0;
}

bool GuiSession::terminateProgram()
{
    return m_app && m_app->stop();
}

QPoint GuiSession::toWindow(const QPoint& p) const
{
    return p + QPoint(0, m_menuHeight);
}

bool GuiSession::click(const QPoint& panelPoint, int button)
{
    const QPoint w = toWindow(panelPoint);
    // The move is relative to the window, and the click follows in the same xdotool call.
    return xdo({"mousemove", "--window", m_window, QString::number(w.x()), QString::number(w.y()), "click",
                QString::number(button)});
}

bool GuiSession::drag(const QPoint& from, const QPoint& to)
{
    const QPoint a = toWindow(from), b = toWindow(to);
    if (!xdo({"mousemove", "--window", m_window, QString::number(a.x()), QString::number(a.y()), "mousedown", "1"}))
        return false;
    // A few steps, as a hand would move.
    for (int i = 1; i <= 4; ++i) {
        // The press at a is followed by four moves to the quarter points. Example: with a menu
        // height of 28, (111,520) to (111,480) becomes window y 548 to 508, passing 538, 528, 518
        // and 508. Since i = 4 lands exactly on b, the release happens at the target.
        const QPoint p = a + (b - a) * i / 4;
        if (!xdo({"mousemove", "--window", m_window, QString::number(p.x()), QString::number(p.y())}))
            return false;
        QThread::msleep(30);
    }
    // No --window here: the button is released wherever the pointer now is.
    return xdo({"mouseup", "1"});
}

bool GuiSession::key(const QString& keys)
{
    // Shortcuts reach only the focused window.
    if (m_window.isEmpty() && !findWindow())
        return false;
    // --sync waits until the focus has actually moved. --clearmodifiers keeps held modifiers from
    // changing the typed keys.
    return xdo({"windowfocus", "--sync", m_window}) && xdo({"key", "--clearmodifiers", keys});
}

std::vector<GuiSession::Message> GuiSession::waitForMessages(std::size_t count, int timeoutMs)
{
    return m_recorder->waitForMessages(count, timeoutMs);
}

std::vector<GuiSession::Message> GuiSession::settle(int quietMs)
{
    return m_recorder->settle(quietMs);
}

bool GuiSession::waitForPort(const QString& port)
{
    return m_server && m_server->waitForPort(port);
}

void GuiSession::stopRecorder()
{
    m_recorder.reset();
}

bool GuiSession::startRecorder()
{
    m_recorder = std::make_unique<JackMidiRecorder>(QStringLiteral("tarn-rec"));
    // The recorder counts as joined only once its port shows up on the server; the error text
    // joins both sides' errors.
    if (!m_recorder->isOpen() || !m_server->waitForPort(m_recorder->portName())) {
        m_error = QStringLiteral("the recorder did not join: ") + m_recorder->errorText() + m_server->errorText();
        return false;
    }
    return true;
}

void GuiSession::stopServer()
{
    // The server goes under its clients; the recorder's client then closes,
    // as no client of this process may outlive a server it belonged to
    // (libjack would keep that server's state for the next one).
    m_server->stop();
    stopRecorder();
}

bool GuiSession::startServer()
{
    if (!m_server->start()) {
        m_error = m_server->errorText();
        return false;
    }
    // A fresh recorder is needed because stopServer() destroyed the old one.
    return startRecorder();
}

QString GuiSession::waitForStatus(const QString& text, int timeoutMs)
{
    // The driver reports "Status=<text>". For text "Saved", the loop waits for the exact line
    // "Status=Saved".
    const QString wanted = QStringLiteral("Status=") + text;
    QString said;
    const QDeadlineTimer deadline(timeoutMs);
    // The do-while reads at least once even with a zero timeout, then polls every 200 ms. On
    // timeout, m_error quotes the last reading.
    do {
        said = accessible({"said", "Status"}).trimmed();
        if (said == wanted)
            return text;
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("the status line says \"%1\", not \"%2\"").arg(said, wanted);
    return {};
}

QString GuiSession::waitForWindowNamed(const QString& title, int timeoutMs)
{
    // Escaping plus anchors means only the exact title matches; "Settings" does not match
    // "Settings 2".
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    // waited only counts the sleeps, not the time xdotool takes, so the real wait can exceed
    // timeoutMs.
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        const QString ids = tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern});
        const QStringList list = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!list.isEmpty())
            return list.last().trimmed();
        QThread::msleep(100);
    }
    m_error = QStringLiteral("no window named ") + title;
    return {};
}

bool GuiSession::waitForWindowGone(const QString& title, int timeoutMs)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        // An empty output counts as gone, including when the search itself failed.
        if (tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern}).trimmed().isEmpty())
            return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("the window ") + title + QStringLiteral(" stayed");
    return false;
}

bool GuiSession::keyIn(const QString& id, const QStringList& keys)
{
    if (!xdo({"windowfocus", "--sync", id}))
        return false;
    for (const QString& k : keys) {
        // Each key is its own xdotool call, and typing stops at the first one that fails.
        if (!xdo({"key", "--clearmodifiers", k}))
            return false;
    }
    return true;
}
