// What the console costs while a musician does nothing with it: the real
// program under a private X server, sending to a private JACK server, its CPU
// time read from /proc over a quiet stretch in each state:
//
//   no oscillators   enableOscillators=false: no timer is ever started
//   oscillators off  enabled, every strip's switch off
//   oscillator on    strip 1's wave running (a message every 50 ms)
//   oscillator off   the same switch clicked off again
//   about box open   its marquee running
//   about box closed after Escape
//
// Each line gives the CPU the program used, in milliseconds per second of
// wall time: all threads (the JACK clients' period wake-ups included, in
// 10 ms clock ticks) and the GUI thread alone; and how many threads it had
// at the end.
#include "GuiSession.h"
#include "MixerFileCodec.h"
#include "ProcessCpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Seconds of each quiet stretch.
int g_seconds = 10;

// Strip 1's oscillator button, in panel coordinates.
const QPoint OscButton1(15 + 17, 42 + 6);

// One console at a time: the stretches are measured on an otherwise idle
// machine.
struct Rig
{
    QTemporaryDir dir;
    std::unique_ptr<GuiSession> session;
    QString error;

    // Starts a console, with the oscillators enabled and a wave for strip 1
    // or as one that has none.
    bool start(bool oscillators)
    {
        session.reset();
        session = std::make_unique<GuiSession>();
        GuiSession::Options options;
        if (oscillators) {
            MixerSetup setup = MixerSetup::defaults();
            setup.Strips[0].OscInterval = 5;
            setup.Strips[0].OscController = 1;
            setup.Strips[0].OscMin = 0;
            setup.Strips[0].OscMax = 126;
            const QString file = dir.filePath(QStringLiteral("wave.qzf"));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly)) {
                error = out.errorString();
                return false;
            }
            out.write(MixerFileCodec::write(setup));
            out.close();
            options.arguments = {file};
            options.settings = {QStringLiteral("enableOscillators=true")};
        }
        if (!session->start(options)) {
            error = QString::fromStdString(session->diagnosis());
            return false;
        }
        session->settle();
        return true;
    }
};

// Measures one quiet stretch of `session` after `step` put it in its state.
void Quiet(benchmark::State& state, const char* name, Rig* rig, std::function<bool()> step)
{
    for (auto _ : state) {
        if (!step()) {
            const QString why = rig->error.isEmpty() && rig->session ? rig->session->error() : rig->error;
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        GuiSession* session = rig->session.get();
        // Let the gesture's own work end first.
        QThread::msleep(1000);
        const qint64 pid = session->programPid();
        QElapsedTimer wall;
        const CpuTime before = cpuOf(pid);
        wall.start();
        QThread::sleep(g_seconds);
        const CpuTime after = cpuOf(pid);
        const double used = after.total - before.total;
        const double gui = after.gui - before.gui;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["cpu_ms_per_s"] = used / seconds;
        state.counters["gui_ms_per_s"] = gui / seconds;
        state.counters["threads"] = threadsOf(pid);
        std::printf("%-18s %6.2f ms CPU per s (GUI thread %6.3f), %d threads\n", name,
                    used / seconds, gui / seconds, threadsOf(pid));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (const QByteArray s = qgetenv("TARN_IDLE_SECONDS"); !s.isEmpty())
        g_seconds = std::max(1, s.toInt());

    Rig rig;
    QString about;
    const auto add = [&rig](const char* name, std::function<bool()> step) {
        benchmark::RegisterBenchmark(name, Quiet, name, &rig, std::move(step))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    const auto console = [&rig] { return rig.session.get(); };
    add("no oscillators", [&rig] { return rig.start(false); });
    add("oscillators off", [&rig] { return rig.start(true); });
    add("oscillator on", [=] { return console()->click(OscButton1); });
    add("oscillator off", [=] { return console()->click(OscButton1); });
    add("about box open", [=, &about] {
        if (!console()->key(QStringLiteral("F2")))
            return false;
        about = console()->waitForWindowNamed(QStringLiteral("About Tarnovelle"));
        return !about.isEmpty();
    });
    add("about box closed", [=, &about] {
        return console()->keyIn(about, {QStringLiteral("Escape")})
               && console()->waitForWindowGone(QStringLiteral("About Tarnovelle"));
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
