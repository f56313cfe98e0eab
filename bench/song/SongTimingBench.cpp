// How close to its time each message of a song reaches a real JACK client,
// played by the console's song player and, for comparison, by a bare
// libjack client that sleeps until each message's time on its own thread
// and hands it to its process callback (the least a player can do).
//
// A private JACK server (dummy driver, 64 frames at 48 kHz, real-time
// scheduling when the machine allows it) carries both. A probe client
// notes the steady clock in its process callback for every message that
// arrives; a message's lateness is that time less the time the schedule
// gave it (the player's start plus the song's time through its tempo map).
// The song is sixteen channels with a tempo change (tests/support); each
// side plays it ten times, taking turns. The goal: the console's 99th
// percentile within 2 ms.
#include "BareJackSender.h"
#include "JackServer.h"
#include "Percentile.h"
#include "SixteenChannelSong.h"
#include "SongCommands.h"
#include "SongPlayer.h"
#include "TForm1.h"
#include "TMidiOutput.h"
#include "backends/jack/JackMidiBackend.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Passes = 10;
constexpr int PeriodFrames = 64;
constexpr int SampleRate = 48000;
constexpr double GoalUs = 2000;

// The probe: when each message arrived (steady clock, microseconds), in
// storage made before it runs.
class Probe
{
public:
    static constexpr std::size_t Room = 1 << 16;

    bool open()
    {
        m_times.assign(Room, 0);
        jack_status_t status{};
        m_client = jack_client_open("song-probe", JackNoStartServer, &status);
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
    std::size_t count() const { return m_count.load(std::memory_order_acquire); }
    void reset() { m_count.store(0, std::memory_order_release); }
    std::int64_t time(std::size_t i) const { return m_times[i]; }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* p = static_cast<Probe*>(self);
        void* buffer = jack_port_get_buffer(p->m_port, frames);
        const jack_nframes_t events = jack_midi_get_event_count(buffer);
        if (events == 0)
            return 0;
        const std::int64_t now = SongPlayer::clockUs();
        std::size_t n = p->m_count.load(std::memory_order_relaxed);
        for (jack_nframes_t i = 0; i < events && n < Room; ++i)
            p->m_times[n++] = now;
        p->m_count.store(n, std::memory_order_release);
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    std::vector<std::int64_t> m_times;
    std::atomic<std::size_t> m_count{0};
};

struct Rig
{
    Probe probe;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> console;
    std::unique_ptr<BareJackSender> bare;
    smf::TimedSong song = smf::sixteenChannelSong();
    QString songPath;
    std::vector<double> consoleUs;
    std::vector<double> bareUs;
    int lost = 0;

    bool start()
    {
        if (!probe.open())
            return false;
        {
            QSettings stored(dir.filePath(QStringLiteral("Tarnovelle.conf")), QSettings::IniFormat);
            stored.setValue(QStringLiteral("Version"), 220199060);
            stored.setValue(QStringLiteral("selectedMidiOutput"), 0);
        }
        songPath = dir.filePath(QStringLiteral("sixteen.mid"));
        QFile f(songPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(reinterpret_cast<const char*>(song.file.data()), qint64(song.file.size()));
        f.close();
        ConsoleOptions options;
        options.backend = std::make_unique<JackMidiBackend>();
        options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
        options.splash = false;
        options.warn = [](const QString&, const QString& text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        };
        console = std::make_unique<TForm1>(std::move(options));
        console->FormCreate();
        console->show();
        if (!console->MidiOutput1->isOpen())
            return false;
        bare = std::make_unique<BareJackSender>("song-bare");
        return bare->ok() && bare->connect(probe.portName().toStdString());
    }

    // The GUI thread's turn, as an idle window takes it: what waits, then
    // a millisecond's rest (no spinning beside the players).
    static void turn()
    {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }

    // Waits for `count` arrivals (the GUI thread turning meanwhile).
    bool collect(std::size_t count, std::int64_t origin, std::vector<double>& into)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (probe.count() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            turn();
        }
        for (std::size_t i = 0; i < song.messages.size(); ++i)
            into.push_back(double(probe.time(i) - (origin + song.messages[i].us)));
        return true;
    }

    void playConsole()
    {
        probe.reset();
        SongPlayer& player = console->songs()->player();
        if (!console->songs()->playFile(songPath)) {
            ++lost;
            return;
        }
        // The clock time of the song's start, as the player took it.
        const std::int64_t origin = SongPlayer::clockUs() - player.positionUs();
        // The song and the Panic at its end.
        if (!collect(song.messages.size() + 16, origin, consoleUs))
            ++lost;
        while (player.state() == SongPlayer::State::Playing)
            turn();
    }

    void playBare()
    {
        probe.reset();
        const std::int64_t origin = SongPlayer::clockUs() + 1000;
        std::thread player([&] {
            for (const smf::DueMessage& m : song.messages) {
                std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                    std::chrono::microseconds(origin + m.us)));
                bare->send(m.bytes.data(), m.bytes.size());
            }
        });
        if (!collect(song.messages.size(), origin, bareUs))
            ++lost;
        player.join();
    }
};

void SongToJackClient(benchmark::State& state, Rig* rig)
{
    for (auto _ : state) {
        for (int pass = 0; pass < Passes; ++pass) {
            rig->playConsole();
            rig->playBare();
        }
    }
    state.counters["console_median_us"] = percentile(rig->consoleUs, 0.5);
    state.counters["console_p99_us"] = percentile(rig->consoleUs, 0.99);
    state.counters["libjack_median_us"] = percentile(rig->bareUs, 0.5);
    state.counters["libjack_p99_us"] = percentile(rig->bareUs, 0.99);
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
        std::fprintf(stderr, "Cannot connect the players to the probe\n");
        return 1;
    }
    benchmark::RegisterBenchmark("SongToJackClient/16channels", SongToJackClient, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double p99 = percentile(rig.consoleUs, 0.99);
    std::printf("Song to JACK client (%zu messages x %d, %d frames at %d Hz, %s): console median "
                "%.0f us, p99 %.0f us, worst %.0f us; bare libjack player median %.0f us, p99 %.0f "
                "us; %d lost. Goal p99 <= %.0f us: %s\n",
                rig.song.messages.size(), Passes, PeriodFrames, SampleRate,
                options.realtime ? "real-time" : "not real-time", percentile(rig.consoleUs, 0.5), p99,
                percentile(rig.consoleUs, 1.0), percentile(rig.bareUs, 0.5),
                percentile(rig.bareUs, 0.99), rig.lost, GoalUs, p99 <= GoalUs ? "met" : "missed");
    rig.console->close();
    return 0;
}
