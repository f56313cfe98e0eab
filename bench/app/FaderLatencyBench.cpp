// Latency from a fader move to the moment a real JACK client receives the
// message, next to a bare libjack client measured the same way.
//
// A private JACK server (dummy driver, 64 frames at 48 kHz, real-time
// scheduling when the machine allows it) carries both: the whole console on
// its JACK output (a pointer move through a pressed fader 3, as the window
// system delivers it) and a bare libjack client (BareJackSender) sending the
// same control change.
// A JACK client of the benchmark's own notes the clock in its process
// callback when each message arrives. Moves come at random points of the
// JACK cycle, one at a time, the two senders taking turns; each side makes
// 10,000. The counters give the median and the 99th percentile in
// microseconds; the goal is a 99th percentile within one period plus 0.3 ms.
#include "FaderSection.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "TMidiOutput.h"
#include "Percentile.h"
#include "TForm1.h"
#include "TQXSlider.h"
#include "BareJackSender.h"
#include "backends/jack/JackMidiBackend.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Moves = 10000;
constexpr int PeriodFrames = 64;
constexpr int SampleRate = 48000;
constexpr double PeriodUs = 1e6 * PeriodFrames / SampleRate;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The receiving client: counts the messages and notes when the last came.
class Probe
{
public:
    bool open()
    {
        jack_status_t status{};
        m_client = jack_client_open("latency-probe", JackNoStartServer, &status);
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

    QString portName() const { return QString::fromUtf8(jack_port_name(m_port)); }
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
    TQXSlider* fader = nullptr;
    int faderY = 0;
    int step = 3;
    std::unique_ptr<BareJackSender> raw;
    std::mt19937 random{20240};
    std::vector<double> consoleUs;
    std::vector<double> rawUs;
    int lost = 0;

    bool start()
    {
        if (!probe.open())
            return false;
        // The probe's input is the only destination: port 0 for both senders,
        // stored as the console's choice.
        {
            QSettings stored(settings.filePath(QStringLiteral("Tarnovelle.conf")), QSettings::IniFormat);
            stored.setValue(QStringLiteral("Version"), 220199060);
            stored.setValue(QStringLiteral("selectedMidiOutput"), 0);
        }
        ConsoleOptions options;
        options.backend = std::make_unique<JackMidiBackend>();
        options.settingsFile = settings.filePath(QStringLiteral("Tarnovelle.conf"));
        options.splash = false;
        options.warn = [](const QString&, const QString&) {};
        console = std::make_unique<TForm1>(std::move(options));
        console->FormCreate();
        console->show();
        // JACK answers the open on the event loop.
        if (!waitUntilOpened(*console->MidiOutput1))
            return false;
        fader = console->faders()->fader(2);
        faderY = fader->height() / 2;
        send(fader, QEvent::MouseButtonPress, faderY);

        raw = std::make_unique<BareJackSender>("latency-raw");
        return raw->ok() && raw->connect(probe.portName().toStdString());
    }

    static void send(QWidget* w, QEvent::Type type, int y)
    {
        const QPointF at(w->width() / 2.0, y);
        QMouseEvent e(type, at, w->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // One move of one side at a random point of the cycle; its latency in
    // microseconds, or a negative number when nothing arrived.
    double measure(bool fromConsole)
    {
        std::uniform_int_distribution<int> pause(0, int(2 * PeriodUs));
        QThread::usleep(unsigned(pause(random)));
        const std::uint64_t before = probe.count();
        const std::int64_t start = nowNs();
        if (fromConsole) {
            // Up and down the middle of the travel: every move is a new value.
            if (faderY + step < fader->height() / 4 || faderY + step > fader->height() * 3 / 4)
                step = -step;
            faderY += step;
            send(fader, QEvent::MouseMove, faderY);
        } else {
            const unsigned char message[3] = {0xB2, 0x07, static_cast<unsigned char>(start & 0x7F)};
            raw->send(message, 3);
        }
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        while (probe.count() == before) {
            if (Clock::now() > deadline)
                return -1;
            QThread::usleep(50);
        }
        const double us = double(probe.lastArrival() - start) / 1e3;
        // What the console does after the send (status line, repaint) runs
        // outside the measured part, as it does after the message left.
        QCoreApplication::processEvents();
        return us;
    }
};

void FaderToJackClient(benchmark::State& state, Rig* rig)
{
    for (auto _ : state) {
        for (int i = 0; i < Moves; ++i) {
            for (const bool fromConsole : {i % 2 == 0, i % 2 != 0}) {
                const double us = rig->measure(fromConsole);
                if (us < 0)
                    ++rig->lost;
                else
                    (fromConsole ? rig->consoleUs : rig->rawUs).push_back(us);
            }
        }
    }
    state.counters["console_median_us"] = percentile(rig->consoleUs, 0.5);
    state.counters["console_p99_us"] = percentile(rig->consoleUs, 0.99);
    state.counters["libjack_median_us"] = percentile(rig->rawUs, 0.5);
    state.counters["libjack_p99_us"] = percentile(rig->rawUs, 0.99);
    state.counters["lost"] = rig->lost;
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
        std::fprintf(stderr, "Cannot connect the senders to the probe\n");
        return 1;
    }
    benchmark::RegisterBenchmark("FaderToJackClient/10000moves", FaderToJackClient, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double consoleP99 = percentile(rig.consoleUs, 0.99);
    std::printf(
        "Fader move to JACK client (%d frames at %d Hz, %s): console median %.0f us, p99 %.0f "
        "us; bare libjack client median %.0f us, p99 %.0f us; %d lost. Goal p99 <= %.0f us: %s\n",
        PeriodFrames, SampleRate, options.realtime ? "real-time" : "not real-time",
        percentile(rig.consoleUs, 0.5), consoleP99, percentile(rig.rawUs, 0.5),
        percentile(rig.rawUs, 0.99), rig.lost, PeriodUs + 300,
        consoleP99 <= PeriodUs + 300 ? "met" : "missed");
    rig.console->close();
    return 0;
}
