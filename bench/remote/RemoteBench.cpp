// The browser remote's costs, in the whole console on a private JACK server
// (dummy driver, 64 frames at 48 kHz) with a JACK client of its own:
//
// GestureToJackClient: a page's fader move, from the moment its WebSocket
//   frame is written on loopback to the moment the control change arrives
//   in the JACK client's process callback; 1,000 moves at random points of
//   the cycle, 8 to 10 ms apart (within the rate a page may send). Goal: p99 <= 20 ms.
// WindowMuteToPage: Mute 3 clicked in the window, from the press to the
//   moment the page's socket holds the strip lit (or unlit); 500 clicks.
//   Goal: well within 100 ms, what the page then needs to draw it.
// DragWithTenPages: the GUI thread's cost of a fader drag in the window
//   (100 moves a second for 3 s) alone, then while 10 pages on another
//   thread send 50 moves a second each to other strips. Goal: the drag's
//   median within 10% of the run without pages.
#include "FaderSection.h"
#include "Mixer.h"
#include "PanMuteSoloSection.h"
#include "TBitCheckBox.h"
#include "JackServer.h"
#include "Percentile.h"
#include "RawWebSocket.h"
#include "RemoteControl.h"
#include "RemoteServer.h"
#include "TForm1.h"
#include "TQXSlider.h"
#include "backends/rtmidi/RtMidiBackend.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <RtMidi.h>

#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Gestures = 1000;
constexpr int PeriodFrames = 64;
constexpr int SampleRate = 48000;
constexpr int Pages = 10;
constexpr int PageMovesPerSecond = 50;
constexpr int DragMovesPerSecond = 100;
constexpr int DragSeconds = 3;
const std::string Token = "bench-remote-token-0123456789";

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The receiving JACK client: counts the messages and notes when the last came.
class Probe
{
public:
    bool open()
    {
        jack_status_t status{};
        m_client = jack_client_open("remote-probe", JackNoStartServer, &status);
        if (!m_client)
            return false;
        jack_set_process_callback(m_client, &Probe::process, this);
        m_port = jack_port_register(m_client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return m_port && jack_activate(m_client) == 0;
    }
    ~Probe()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    std::uint64_t count() const { return m_count.load(std::memory_order_acquire); }
    std::int64_t lastArrival() const { return m_arrival.load(std::memory_order_acquire); }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* p = static_cast<Probe*>(self);
        void* buffer = jack_port_get_buffer(p->m_port, frames);
        const jack_nframes_t events = jack_midi_get_event_count(buffer);
        if (events > 0) {
            p->m_arrival.store(nowNs(), std::memory_order_relaxed);
            p->m_count.fetch_add(events, std::memory_order_release);
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    std::atomic<std::uint64_t> m_count{0};
    std::atomic<std::int64_t> m_arrival{0};
};

struct Rig
{
    Probe probe;
    QTemporaryDir settings;
    std::unique_ptr<TForm1> console;
    int port = 0;
    std::mt19937 random{20261213};
    std::vector<double> gestureUs;
    int lost = 0;
    std::vector<double> muteUs;
    std::vector<double> dragAloneUs, dragWithPagesUs, dragAfterUs;
    double cpuAlone = 0, cpuWithPages = 0, cpuAfter = 0;
    long pageMovesSent = 0;

    bool start()
    {
        if (!probe.open())
            return false;
        // The probe's input is the only destination: port 0. The remote is on,
        // on any free port.
        const QString file = settings.filePath(QStringLiteral("Tarnovelle.conf"));
        QFile conf(file);
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("[General]\nVersion=220199060\nselectedMidiOutput=0\nmidiApi=jack\n"
                   "[remote]\nenabled=true\nport=0\ntoken=" + QByteArray::fromStdString(Token) + "\n");
        conf.close();
        ConsoleOptions options;
        options.backend = std::make_unique<RtMidiBackend>(RtMidi::UNIX_JACK);
        options.settingsFile = file;
        options.splash = false;
        options.warn = [](const QString&, const QString&) {};
        console = std::make_unique<TForm1>(std::move(options));
        console->FormCreate();
        console->show();
        port = console->remote()->server().port();
        return console->remote()->server().isListening();
    }

    static void pump() { QCoreApplication::processEvents(); }

    void gestures()
    {
        RawWebSocket page;
        if (!page.open(port, Token, pump)) {
            lost = Gestures;
            return;
        }
        // Below the rate a page may send, at random points of the cycle.
        std::uniform_int_distribution<int> pauseUs(8000, 10000);
        for (int i = 0; i < Gestures; ++i) {
            const auto due = Clock::now() + std::chrono::microseconds(pauseUs(random));
            while (Clock::now() < due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            page.drain();
            const std::uint64_t before = probe.count();
            const std::int64_t start = nowNs();
            page.sendText(R"({"type":"fader","strip":2,"value":)" + std::to_string(20 + i % 80) + "}");
            const auto deadline = Clock::now() + std::chrono::seconds(1);
            bool arrived = true;
            while (probe.count() == before) {
                if (Clock::now() > deadline) {
                    arrived = false;
                    break;
                }
                QCoreApplication::processEvents();
            }
            if (arrived)
                gestureUs.push_back(double(probe.lastArrival() - start) / 1e3);
            else
                ++lost;
            pump();
        }
    }

    void windowMutes()
    {
        RawWebSocket page;
        if (!page.open(port, Token, pump))
            return;
        TBitCheckBox* mute = console->channels()->muteButton(2);
        std::uniform_int_distribution<int> pauseUs(2000, 4000);
        for (int i = 0; i < 500; ++i) {
            const auto due = Clock::now() + std::chrono::microseconds(pauseUs(random));
            while (Clock::now() < due)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            page.drain();
            const bool lit = !console->mixer().controls(2).muteLit;
            const std::string wanted = std::string(R"("mute":)") + (lit ? "true" : "false");
            const std::int64_t start = nowNs();
            const QPointF at(mute->width() / 2.0, mute->height() / 2.0);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, mute->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(mute, &e);
            }
            std::string seen;
            const auto deadline = Clock::now() + std::chrono::seconds(1);
            // The strip's record holds "strip":2 before its mute.
            while (seen.find(R"("strip":2)") == std::string::npos || seen.find(wanted) == std::string::npos) {
                if (Clock::now() > deadline)
                    break;
                QCoreApplication::processEvents();
                seen += page.readAvailable();
            }
            if (Clock::now() <= deadline)
                muteUs.push_back(double(nowNs() - start) / 1e3);
        }
    }

    static void mouse(QWidget* w, QEvent::Type type, int y)
    {
        const QPointF at(w->width() / 2.0, y);
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // A drag of fader 1 for DragSeconds; each move's handling in
    // microseconds of GUI-thread CPU, and the GUI thread's CPU share over the whole run.
    std::vector<double> drag(double& cpuShare)
    {
        TQXSlider* fader = console->faders()->fader(0);
        int y = fader->height() / 2, step = 2;
        mouse(fader, QEvent::MouseButtonPress, y);
        std::vector<double> us;
        const double cpu0 = threadCpuSeconds();
        const auto begin = Clock::now();
        auto next = begin;
        const auto gap = std::chrono::microseconds(1'000'000 / DragMovesPerSecond);
        while (Clock::now() - begin < std::chrono::seconds(DragSeconds)) {
            next += gap;
            // The event loop runs until the next move is due (pages' messages
            // and the remote's sends are handled meanwhile).
            while (Clock::now() < next)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (y + step < fader->height() / 4 || y + step > fader->height() * 3 / 4)
                step = -step;
            y += step;
            // The thread's own CPU time: another program taking the core
            // meanwhile does not count.
            const double t0 = threadCpuSeconds();
            mouse(fader, QEvent::MouseMove, y);
            us.push_back((threadCpuSeconds() - t0) * 1e6);
        }
        mouse(fader, QEvent::MouseButtonRelease, y);
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        cpuShare = (threadCpuSeconds() - cpu0) / wall;
        return us;
    }

    void dragWithAndWithoutPages()
    {
        double warmUp = 0;
        drag(warmUp);
        dragAloneUs = drag(cpuAlone);
        std::vector<std::unique_ptr<RawWebSocket>> pages;
        for (int p = 0; p < Pages; ++p) {
            pages.push_back(std::make_unique<RawWebSocket>());
            if (!pages.back()->open(port, Token, pump))
                return;
        }
        std::atomic<bool> stop{false};
        std::thread senders([&] {
            const auto gap = std::chrono::microseconds(1'000'000 / PageMovesPerSecond / Pages);
            auto next = Clock::now();
            long n = 0;
            while (!stop.load()) {
                next += gap;
                std::this_thread::sleep_until(next);
                const int p = int(n % Pages);
                pages[std::size_t(p)]->drain();
                pages[std::size_t(p)]->sendText(R"({"type":"fader","strip":)" + std::to_string(4 + p) +
                                                R"(,"value":)" + std::to_string(n % 127) + "}");
                ++n;
            }
            pageMovesSent = n;
        });
        dragWithPagesUs = drag(cpuWithPages);
        stop = true;
        senders.join();
        // Alone again once the pages are gone: the order of the runs is no
        // part of the comparison.
        pages.clear();
        dragAfterUs = drag(cpuAfter);
    }
};

void GestureToJackClient(benchmark::State& state, Rig* rig)
{
    for (auto _ : state)
        rig->gestures();
    state.counters["median_us"] = percentile(rig->gestureUs, 0.5);
    state.counters["p99_us"] = percentile(rig->gestureUs, 0.99);
    state.counters["lost"] = rig->lost;
}

void WindowMuteToPage(benchmark::State& state, Rig* rig)
{
    for (auto _ : state)
        rig->windowMutes();
    state.counters["median_us"] = percentile(rig->muteUs, 0.5);
    state.counters["p99_us"] = percentile(rig->muteUs, 0.99);
    state.counters["seen"] = double(rig->muteUs.size());
}

void DragWithTenPages(benchmark::State& state, Rig* rig)
{
    for (auto _ : state)
        rig->dragWithAndWithoutPages();
    state.counters["drag_alone_median_us"] = percentile(rig->dragAloneUs, 0.5);
    state.counters["drag_pages_median_us"] = percentile(rig->dragWithPagesUs, 0.5);
    state.counters["gui_cpu_alone_pct"] = 100 * rig->cpuAlone;
    state.counters["gui_cpu_pages_pct"] = 100 * rig->cpuWithPages;
    state.counters["drag_after_median_us"] = percentile(rig->dragAfterUs, 0.5);
    state.counters["gui_cpu_after_pct"] = 100 * rig->cpuAfter;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    JackServer::Options options;
    options.periodFrames = PeriodFrames;
    options.sampleRate = SampleRate;
    QString error;
    const auto server = JackServer::startPreferringRealtime(options, &error);
    if (!server) {
        std::fprintf(stderr, "No JACK server: %s\n", qPrintable(error));
        return 1;
    }
    Rig rig;
    if (!rig.start()) {
        std::fprintf(stderr, "The console's remote or the probe did not start\n");
        return 1;
    }
    benchmark::RegisterBenchmark("GestureToJackClient/1000moves", GestureToJackClient, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("WindowMuteToPage/500clicks", WindowMuteToPage, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("DragWithTenPages", DragWithTenPages, &rig)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double p99ms = percentile(rig.gestureUs, 0.99) / 1e3;
    std::printf("Page gesture to JACK client (%s): median %.2f ms, p99 %.2f ms, %d lost. Goal p99 <= 20 ms: %s\n",
                options.realtime ? "real-time" : "not real-time", percentile(rig.gestureUs, 0.5) / 1e3, p99ms,
                rig.lost, p99ms <= 20 && rig.lost == 0 ? "met" : "missed");
    std::printf("Mute 3 in the window to a page's socket: median %.2f ms, p99 %.2f ms (%zu of 500 seen). "
                "Goal within 100 ms: %s\n",
                percentile(rig.muteUs, 0.5) / 1e3, percentile(rig.muteUs, 0.99) / 1e3, rig.muteUs.size(),
                rig.muteUs.size() == 500 && percentile(rig.muteUs, 0.99) <= 100e3 ? "met" : "missed");
    const double alone = std::max(percentile(rig.dragAloneUs, 0.5), percentile(rig.dragAfterUs, 0.5));
    const double withPages = percentile(rig.dragWithPagesUs, 0.5);
    std::printf("Window drag move on the GUI thread (CPU): median %.1f us alone, %.1f us with %d pages sending %d "
                "moves/s each (%ld sent), %.1f us alone again; GUI thread CPU %.1f%%, %.1f%%, %.1f%%. "
                "Goal within 10%%: %s\n",
                percentile(rig.dragAloneUs, 0.5), withPages, Pages, PageMovesPerSecond, rig.pageMovesSent,
                percentile(rig.dragAfterUs, 0.5), 100 * rig.cpuAlone, 100 * rig.cpuWithPages, 100 * rig.cpuAfter,
                withPages <= alone * 1.1 ? "met" : "missed");
    rig.console->close();
    return 0;
}
