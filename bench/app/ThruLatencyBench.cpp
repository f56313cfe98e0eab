// Latency through the console's thru, next to a plain JACK client that
// copies its input to its output, on one server in one run.
//
// A private JACK server (dummy driver, 64 frames at 48 kHz, real-time
// scheduling when the machine allows it) carries a source client whose one
// output port feeds both "Tarnovelle In" (the whole console in this
// process, on its JACK ports) and the copier's input; a recorder takes
// "Tarnovelle Out" and the copier's output on two ports. Every other cycle
// the source puts out one numbered note at a random frame of the cycle; a
// message's latency is the frame it reached the recorder at less the frame
// it left the source at (frame times on the server's clock), so both paths
// are measured on the same messages in the same cycles.
//
// Two runs of 5,000 messages: the GUI thread free (it takes its turn every
// millisecond, as an idle window does), and the GUI thread held 200 ms at a
// time, again and again, by a timer of its own. The goal: the console's 99th
// percentile within 0.3 ms of the copier's, and the same with the GUI
// thread held.
#include "JackServer.h"
#include "MidiBackendFactory.h"
#include "MidiThru.h"
#include "OpenAnswer.h"
#include "Percentile.h"
#include "TForm1.h"
#include "TMidiInput.h"
#include "TMidiOutput.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <memory>
#include <vector>

namespace {

constexpr int Messages = 5000;
constexpr int EveryCycles = 2;
constexpr int PeriodFrames = 64;
constexpr int SampleRate = 48000;
constexpr double GoalUs = 300;
constexpr int HoldMs = 200;
// Message numbers travel in the note's two data bytes.
constexpr std::size_t Room = 1 << 14;
constexpr unsigned char NoteStatus = 0x9F;
constexpr std::uint64_t NotYet = ~std::uint64_t{0};

const char* const ConsoleIn = "Tarnovelle:Tarnovelle In";
const char* const ConsoleOut = "Tarnovelle:Tarnovelle Out";

jack_client_t* openClient(const char* name, JackProcessCallback process, void* self)
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
    if (client)
        jack_set_process_callback(client, process, self);
    return client;
}

void closeClient(jack_client_t* client)
{
    if (client) {
        jack_deactivate(client);
        jack_client_close(client);
    }
}

// Puts out message 0, 1, 2... of a run, one every EveryCycles cycles at a
// random frame, and notes each one's frame time.
class Source
{
public:
    bool open()
    {
        m_sentAt.assign(Room, 0);
        m_client = openClient("thru-source", &Source::process, this);
        if (!m_client)
            return false;
        m_port = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        return m_port && jack_activate(m_client) == 0;
    }
    ~Source() { closeClient(m_client); }
    bool connect(const char* destination)
    {
        return jack_connect(m_client, jack_port_name(m_port), destination) == 0;
    }
    jack_client_t* client() const { return m_client; }

    // Between runs only (nothing is being sent).
    void start(int count)
    {
        m_sent.store(0, std::memory_order_relaxed);
        m_target.store(count, std::memory_order_release);
    }
    int sent() const { return m_sent.load(std::memory_order_acquire); }
    // Valid for the messages sent().
    std::uint32_t sentAt(int n) const { return m_sentAt[std::size_t(n)]; }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* s = static_cast<Source*>(self);
        void* buffer = jack_port_get_buffer(s->m_port, frames);
        jack_midi_clear_buffer(buffer);
        if (++s->m_cycle % EveryCycles != 0)
            return 0;
        const int n = s->m_sent.load(std::memory_order_relaxed);
        if (n >= s->m_target.load(std::memory_order_acquire))
            return 0;
        s->m_random = s->m_random * 1664525u + 1013904223u;
        const jack_nframes_t offset = (s->m_random >> 16) % frames;
        const unsigned char note[3] = {NoteStatus, static_cast<unsigned char>(n & 0x7F),
                                       static_cast<unsigned char>((n >> 7) & 0x7F)};
        if (jack_midi_event_write(buffer, offset, note, 3) != 0)
            return 0;
        s->m_sentAt[std::size_t(n)] = jack_last_frame_time(s->m_client) + offset;
        s->m_sent.store(n + 1, std::memory_order_release);
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    std::vector<std::uint32_t> m_sentAt;
    std::atomic<int> m_sent{0};
    std::atomic<int> m_target{0};
    unsigned m_cycle = 0;
    std::uint32_t m_random = 20261213u;
};

// The plain client: copies every event of its input to its output, at the
// same frame.
class Copier
{
public:
    bool open()
    {
        m_client = openClient("thru-copy", &Copier::process, this);
        if (!m_client)
            return false;
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        return m_in && m_out && jack_activate(m_client) == 0;
    }
    ~Copier() { closeClient(m_client); }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* c = static_cast<Copier*>(self);
        void* in = jack_port_get_buffer(c->m_in, frames);
        void* out = jack_port_get_buffer(c->m_out, frames);
        jack_midi_clear_buffer(out);
        const jack_nframes_t count = jack_midi_get_event_count(in);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) == 0)
                jack_midi_event_write(out, event.time, event.buffer, event.size);
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
};

// Notes the frame time each numbered note reached each of its two ports.
class Recorder
{
public:
    enum Path { Console = 0, Copy = 1 };

    bool open()
    {
        for (auto& at : m_arrivedAt)
            at.assign(Room, NotYet);
        m_client = openClient("thru-rec", &Recorder::process, this);
        if (!m_client)
            return false;
        m_ports[Console] = jack_port_register(m_client, "console", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_ports[Copy] = jack_port_register(m_client, "copy", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return m_ports[Console] && m_ports[Copy] && jack_activate(m_client) == 0;
    }
    ~Recorder() { closeClient(m_client); }

    // Between runs only.
    void reset()
    {
        for (int p : {Console, Copy}) {
            std::fill(m_arrivedAt[p].begin(), m_arrivedAt[p].end(), NotYet);
            m_count[p].store(0, std::memory_order_release);
        }
    }
    int count(Path p) const { return m_count[p].load(std::memory_order_acquire); }
    // NotYet when it did not come (read after count() covers it or the
    // run is over).
    std::uint64_t arrivedAt(Path p, int n) const { return m_arrivedAt[p][std::size_t(n)]; }

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto* r = static_cast<Recorder*>(self);
        const jack_nframes_t start = jack_last_frame_time(r->m_client);
        for (int p : {Console, Copy}) {
            void* buffer = jack_port_get_buffer(r->m_ports[p], frames);
            const jack_nframes_t count = jack_midi_get_event_count(buffer);
            int got = 0;
            for (jack_nframes_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                // The console's own start-up messages are no notes.
                if (jack_midi_event_get(&event, buffer, i) != 0 || event.size != 3 ||
                    event.buffer[0] != NoteStatus)
                    continue;
                const std::size_t n = std::size_t(event.buffer[1]) | std::size_t(event.buffer[2]) << 7;
                r->m_arrivedAt[p][n] = std::uint32_t(start + event.time);
                ++got;
            }
            if (got > 0)
                r->m_count[p].fetch_add(got, std::memory_order_release);
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_ports[2] = {nullptr, nullptr};
    std::vector<std::uint64_t> m_arrivedAt[2];
    std::atomic<int> m_count[2] = {0, 0};
};

struct Figures
{
    std::vector<double> consoleUs;
    std::vector<double> copyUs;
    int lost = 0;
    int holds = 0;
};

struct Rig
{
    Recorder recorder;
    Copier copier;
    Source source;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> console;
    Figures guiFree;
    Figures guiHeld;

    bool fail(const char* why)
    {
        std::fprintf(stderr, "%s\n", why);
        return false;
    }

    bool start()
    {
        // The recorder first: the console opens its port by name at start-up.
        if (!recorder.open())
            return fail("no recorder");
        {
            QSettings stored(dir.filePath(QStringLiteral("Tarnovelle.conf")), QSettings::IniFormat);
            stored.setValue(QStringLiteral("Version"), 220199060);
            stored.setValue(QStringLiteral("selectedMidiOutput"), 0);
            stored.setValue(QStringLiteral("selectedMidiOutputName"), QStringLiteral("thru-rec:console"));
        }
        MidiBackends backends = createMidiBackends(QStringLiteral("jack"));
        ConsoleOptions options;
        options.backend = std::move(backends.output);
        options.inputBackend = std::move(backends.input);
        options.controllerInputBackend = std::move(backends.controllerInput);
        options.feedbackBackend = std::move(backends.feedbackOutput);
        options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
        options.splash = false;
        options.warn = [](const QString&, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
        console = std::make_unique<TForm1>(std::move(options));
        console->FormCreate();
        console->show();
        // JACK answers the opens on the event loop.
        if (!waitUntilOpened(*console->MidiOutput1))
            return fail("the console's output did not open");
        if (!waitUntilOpened(*console->MidiInput1))
            return fail("the console's input did not open");
        // Started after the console, so it was no input port to choose.
        if (!copier.open() || !source.open())
            return fail("no source or copier");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto ready = [this] {
            const jack_port_t* out = jack_port_by_name(source.client(), ConsoleOut);
            return jack_port_by_name(source.client(), ConsoleIn) != nullptr && out != nullptr &&
                   jack_port_connected_to(out, "thru-rec:console") != 0;
        };
        while (!ready()) {
            if (std::chrono::steady_clock::now() > deadline)
                return fail("the console's ports did not appear or connect to the recorder");
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (!source.connect(ConsoleIn) || !source.connect("thru-copy:in") ||
            jack_connect(source.client(), "thru-copy:out", "thru-rec:copy") != 0)
            return fail("cannot connect the source and the copier");
        return true;
    }

    void run(Figures& into, bool holdGui)
    {
        recorder.reset();
        QTimer hold;
        hold.setInterval(20);
        QObject::connect(&hold, &QTimer::timeout, [&into] {
            QThread::msleep(HoldMs);
            ++into.holds;
        });
        if (holdGui)
            hold.start();
        source.start(Messages);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (source.sent() < Messages ||
               recorder.count(Recorder::Console) < Messages || recorder.count(Recorder::Copy) < Messages) {
            if (std::chrono::steady_clock::now() > deadline)
                break;
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        hold.stop();
        // What is still on its way comes within a few cycles.
        QThread::msleep(50);
        const int sent = source.sent();
        into.lost += Messages - sent;
        for (int n = 0; n < sent; ++n) {
            const std::uint32_t left = source.sentAt(n);
            for (auto path : {Recorder::Console, Recorder::Copy}) {
                const std::uint64_t at = recorder.arrivedAt(path, n);
                if (at == NotYet) {
                    ++into.lost;
                    continue;
                }
                const double us = double(std::int32_t(std::uint32_t(at) - left)) * 1e6 / SampleRate;
                (path == Recorder::Console ? into.consoleUs : into.copyUs).push_back(us);
            }
        }
    }
};

void report(benchmark::State& state, const Figures& f)
{
    state.counters["console_min_us"] = percentile(f.consoleUs, 0);
    state.counters["console_median_us"] = percentile(f.consoleUs, 0.5);
    state.counters["console_p99_us"] = percentile(f.consoleUs, 0.99);
    state.counters["copy_median_us"] = percentile(f.copyUs, 0.5);
    state.counters["copy_p99_us"] = percentile(f.copyUs, 0.99);
    state.counters["p99_difference_us"] = percentile(f.consoleUs, 0.99) - percentile(f.copyUs, 0.99);
    state.counters["lost"] = f.lost;
    state.counters["gui_holds"] = f.holds;
}

void ThruGuiFree(benchmark::State& state, Rig* rig)
{
    for (auto _ : state)
        rig->run(rig->guiFree, false);
    report(state, rig->guiFree);
}

void ThruGuiHeld(benchmark::State& state, Rig* rig)
{
    for (auto _ : state)
        rig->run(rig->guiHeld, true);
    report(state, rig->guiHeld);
}

void summary(const char* what, const Figures& f)
{
    const double difference = percentile(f.consoleUs, 0.99) - percentile(f.copyUs, 0.99);
    std::printf("%s: console min %.0f us, median %.0f us, p99 %.0f us; plain copy min %.0f us, median %.0f us, "
                "p99 %.0f us; "
                "p99 difference %.0f us (goal <= %.0f: %s); %d lost; GUI held %d x %d ms\n",
                what, percentile(f.consoleUs, 0), percentile(f.consoleUs, 0.5), percentile(f.consoleUs, 0.99),
                percentile(f.copyUs, 0), percentile(f.copyUs, 0.5),
                percentile(f.copyUs, 0.99), difference, GoalUs, difference <= GoalUs ? "met" : "missed", f.lost,
                f.holds, HoldMs);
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
    if (!rig.start())
        return 1;
    benchmark::RegisterBenchmark("ThruToJackClient/guiFree", ThruGuiFree, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("ThruToJackClient/guiHeld200ms", ThruGuiHeld, &rig)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("Thru to JACK client (%d messages a run, %d frames at %d Hz, %s)\n", Messages, PeriodFrames,
                SampleRate, options.realtime ? "real-time" : "not real-time");
    summary("GUI thread free", rig.guiFree);
    summary("GUI thread held", rig.guiHeld);
    if (!rig.guiHeld.consoleUs.empty() && !rig.guiFree.consoleUs.empty())
        std::printf("Console p99 held less free: %.0f us\n",
                    percentile(rig.guiHeld.consoleUs, 0.99) - percentile(rig.guiFree.consoleUs, 0.99));
    rig.console->close();
    return 0;
}
