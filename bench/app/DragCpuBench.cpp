// What a fader drag costs the real program, against what plain Qt costs for
// the same gesture, side by side under one private X server.
//
// The console runs as the program (zpktarn, sending over a private JACK
// server to a recorder) next to a plain window of sixteen QSliders with a
// label each and a status bar (plain_slider_window). Each repetition drives
// 400 pointer moves through a pressed fader 3 in each window with xdotool,
// alternating which goes first, and reads the CPU time each process spent
// from /proc (every thread, and the GUI thread alone). What each process
// spends idle over as long a time (the console's MIDI and port threads keep
// running) is measured right after and taken off, so only the gesture's own
// cost is compared. The last line gives the median ratio console / plain.
// With --accessibility both programs run on a session bus with the
// accessibility bus, as under a screen reader.
#include "GuiSession.h"
#include "ProcessCpu.h"
#include "ProcessGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Moves = 400;
// Pixels per move: every move changes the value in both windows.
constexpr int Step = 2;
// Half of the stroke around the press point: 400 moves are four whole
// strokes, so the handle ends where it was grabbed and is grabbed again.
constexpr int Reach = 50;
// Pause between moves, about a hand's pointer rate (12 ms, as measured from
// outside the bench).
constexpr const char* MovePause = "0.012";

// Waits until the GUI thread has been idle for a while after the gesture.
void settle(qint64 pid)
{
    double last = cpuOf(pid).gui;
    QDeadlineTimer limit(3000);
    for (int quiet = 0; quiet < 3 && !limit.hasExpired();) {
        QThread::msleep(100);
        const double now = cpuOf(pid).gui;
        quiet = now - last < 0.2 ? quiet + 1 : 0;
        last = now;
    }
}

// One program window on the shared X server.
struct Target
{
    QString name;
    qint64 pid = 0;
    QString window;
    // Window coordinates of the press on fader 3.
    QPoint press;
    // Somewhere to rest the pointer afterwards, off every control.
    QPoint rest;
};

// 400 moves up and down through the press point, then release.
QString dragScript(const Target& t)
{
    QString script;
    auto move = [&](const QPoint& p) {
        script +=
            QStringLiteral("mousemove --window %1 %2 %3\n").arg(t.window).arg(p.x()).arg(p.y());
    };
    move(t.press);
    script += QStringLiteral("mousedown 1\n");
    int offset = 0;
    int direction = -1;
    for (int i = 0; i < Moves; ++i) {
        if (offset + direction * Step < -Reach || offset + direction * Step > Reach)
            direction = -direction;
        offset += direction * Step;
        move(t.press + QPoint(0, offset));
        script += QStringLiteral("sleep %1\n").arg(QLatin1String(MovePause));
    }
    script += QStringLiteral("mouseup 1\n");
    move(t.rest);
    return script;
}

struct Result
{
    CpuTime console;
    CpuTime plain;
};

class DragBench
{
public:
    bool start(bool accessibility, QString* error)
    {
        GuiSession::Options options;
        options.accessibility = accessibility;
        if (!m_session.start(options)) {
            *error = QString::fromStdString(m_session.diagnosis());
            return false;
        }
        // The console's panel: fader 3's slot centre; rest on the panel's
        // empty top right.
        m_console = {QStringLiteral("console"), m_session.programPid(), m_session.windowId(),
                     m_session.toWindow(QPoint(111, 472)), m_session.toWindow(QPoint(640, 10))};

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_session.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (accessibility) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session.bus());
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        }
        // Beside the console, not over it.
        m_plainProcess = std::make_unique<ProcessGuard>(QStringLiteral(TARN_PLAIN_WINDOW),
                                                        QStringList{"700", "0"}, env);
        static const QRegularExpression handle(QStringLiteral("handle (\\d+) (\\d+)"));
        if (!m_plainProcess->start() || !m_plainProcess->waitForOutput([](const QString& out) {
                return handle.match(out).hasMatch();
            })) {
            *error = QStringLiteral("the plain window did not start: ") + m_plainProcess->output();
            return false;
        }
        const QRegularExpressionMatch m = handle.match(m_plainProcess->output());
        bool ok = false;
        const QString ids =
            m_session.tool(QStringLiteral("xdotool"),
                           {"search", "--sync", "--onlyvisible", "--name", "Plain sliders"}, &ok);
        if (!ok || ids.trimmed().isEmpty()) {
            *error = QStringLiteral("no plain window");
            return false;
        }
        m_plain = {QStringLiteral("plain"), m_plainProcess->pid(),
                   ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last(),
                   QPoint(m.captured(1).toInt(), m.captured(2).toInt()), QPoint(640, 10)};
        // Both idle before the first measure.
        settle(m_console.pid);
        settle(m_plain.pid);
        return true;
    }

    CpuTime drag(const Target& t, QString* error)
    {
        QFile script(m_dir.filePath(t.name + QStringLiteral(".xdo")));
        if (!script.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write the pointer script");
            return {};
        }
        script.write(dragScript(t).toLatin1());
        script.close();

        const CpuTime before = cpuOf(t.pid);
        QElapsedTimer clock;
        clock.start();
        bool ok = false;
        m_session.tool(QStringLiteral("xdotool"), {script.fileName()}, &ok);
        if (!ok)
            *error = m_session.error();
        settle(t.pid);
        const CpuTime after = cpuOf(t.pid);
        const qint64 elapsed = clock.elapsed();

        // The same time idle, right after.
        const CpuTime idleBefore = cpuOf(t.pid);
        QThread::msleep(quint64(elapsed));
        const CpuTime idleAfter = cpuOf(t.pid);
        return {std::max(0.0, (after.total - before.total) - (idleAfter.total - idleBefore.total)),
                std::max(0.0, (after.gui - before.gui) - (idleAfter.gui - idleBefore.gui))};
    }

    Result run(bool consoleFirst, QString* error)
    {
        Result r;
        if (consoleFirst) {
            r.console = drag(m_console, error);
            r.plain = drag(m_plain, error);
        } else {
            r.plain = drag(m_plain, error);
            r.console = drag(m_console, error);
        }
        return r;
    }

    // The recorder's count: the console really sent.
    std::size_t messages() { return m_session.messages().size(); }

    // Every repetition's figures, for the closing line.
    std::vector<double> ratios;
    std::vector<double> consoleMs;
    std::vector<double> plainMs;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProcessGuard> m_plainProcess;
    Target m_console;
    Target m_plain;
    // Declared last: stops first, as the session wants its programs gone
    // before its servers.
    GuiSession m_session;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void DragFader3(benchmark::State& state, DragBench* bench)
{
    for (auto _ : state) {
        QString error;
        const Result r = bench->run(bench->ratios.size() % 2 == 0, &error);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime((r.console.total + r.plain.total) / 1e3);
        state.counters["console_ms"] = r.console.total;
        state.counters["plain_ms"] = r.plain.total;
        state.counters["console_gui_ms"] = r.console.gui;
        state.counters["plain_gui_ms"] = r.plain.gui;
        state.counters["ratio"] = r.plain.total > 0 ? r.console.total / r.plain.total : 0;
        bench->ratios.push_back(state.counters["ratio"]);
        bench->consoleMs.push_back(r.console.total);
        bench->plainMs.push_back(r.plain.total);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --accessibility: both programs on a session bus with the accessibility
    // bus, as under a screen reader.
    bool accessibility = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--accessibility") {
            accessibility = true;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    DragBench bench;
    QString error;
    if (!bench.start(accessibility, &error)) {
        std::fprintf(stderr, "Cannot start the windows: %s\n", qPrintable(error));
        return 1;
    }
    benchmark::RegisterBenchmark("DragFader3/400moves", DragFader3, &bench)
        ->Iterations(1)
        ->Repetitions(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "Fader drag, %d moves: console %.0f ms CPU, plain Qt %.0f ms CPU, console / plain %.2fx "
        "(medians of %zu runs; %zu messages received)\n",
        Moves, median(bench.consoleMs), median(bench.plainMs), median(bench.ratios),
        bench.ratios.size(), bench.messages());
    return 0;
}
