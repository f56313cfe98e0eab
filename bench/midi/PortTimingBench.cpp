// How long TMidiOutput holds the caller (the GUI thread) on JACK: opening a
// port whose client is active, and one whose client has registered its port
// but is not active yet (a synth starting up); closing after a few messages
// to a live server, and after the server has shut down under the open port.
// Only the call itself is timed. Then, with a port open, the server stops
// and starts again: what the GUI thread runs meanwhile (the port news the
// stack's thread hands it) is timed event by event, and the longest counts.
// Last, each call the window makes while the server is stopped (SIGSTOP):
// closing, listing, opening, and opening toward a receiver again.

#include "EmidioutputError.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MidiBackendFactory.h"
#include "TMidiOutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

JackServer* server = nullptr;

// Sets the iteration's time and keeps the longest of the run as a counter:
// the goal is about the longest hold, not the mean.
void holdTime(benchmark::State& state, double seconds, double& longest)
{
    state.SetIterationTime(seconds);
    longest = std::max(longest, seconds);
    state.counters["longest_ms"] = longest * 1e3;
}

std::unique_ptr<TMidiOutput> openOutput()
{
    auto out = std::make_unique<TMidiOutput>(createMidiBackend(QStringLiteral("jack")));
    out->setDeviceID(MidiBackend::VirtualPort);
    if (!openAndWait(*out))
        return nullptr;
    for (int i = 0; i < 16; ++i)
        out->SendShortMessage(static_cast<std::uint8_t>(0xB0 | i), 7, 100);
    return out;
}

// Sends until one fails: the console has seen the server go.
bool waitUntilSendsFail(TMidiOutput& out)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        try {
            out.SendShortMessage(0xB0, 7, 100);
        } catch (const EmidioutputError&) {
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

// A receiver of the benchmark's own, activated or not.
class Receiver
{
public:
    Receiver(const char* name, bool active)
        : m_client(jack_client_open(name, JackNoStartServer, nullptr), &jack_client_close)
    {
        if (!m_client)
            return;
        m_port =
            jack_port_register(m_client.get(), "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (active)
            jack_activate(m_client.get());
    }
    bool ok() const { return m_port != nullptr; }

private:
    std::unique_ptr<jack_client_t, int (*)(jack_client_t*)> m_client;
    jack_port_t* m_port = nullptr;
};

void timedOpen(benchmark::State& state, bool active)
{
    if (!server->isRunning() && !server->start()) {
        state.SkipWithError("no JACK server");
        return;
    }
    Receiver receiver("tarn-bench-rx", active);
    if (!receiver.ok()) {
        state.SkipWithError("no receiver");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        TMidiOutput out(createMidiBackend(QStringLiteral("jack")));
        out.setProductName(QStringLiteral("tarn-bench-rx:input"));
        const auto start = std::chrono::steady_clock::now();
        out.OpenDevice();
        holdTime(state,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 longest);
        out.CloseDevice();
    }
}

double timedClose(TMidiOutput& out)
{
    const auto start = std::chrono::steady_clock::now();
    out.CloseDevice();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A port open on a running server (started again when a run stopped it),
// with a few messages sent; empty after saying why in `state`.
std::unique_ptr<TMidiOutput> openOnServer(benchmark::State& state)
{
    if (!server->isRunning() && !server->start()) {
        state.SkipWithError("no JACK server");
        return nullptr;
    }
    auto out = openOutput();
    if (!out)
        state.SkipWithError("cannot open the JACK port");
    return out;
}

void closeLive(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        auto out = openOnServer(state);
        if (!out)
            return;
        holdTime(state, timedClose(*out), longest);
    }
}

void closeAfterServerDeath(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        auto out = openOnServer(state);
        if (!out)
            return;
        server->stop();
        if (!waitUntilSendsFail(*out)) {
            state.SkipWithError("sends kept succeeding without a server");
            return;
        }
        holdTime(state, timedClose(*out), longest);
        out.reset();
    }
}

// Runs the GUI thread's events until `done` holds or 20 s passed; the
// longest single pass, in seconds.
template <typename Done> double longestPass(Done done)
{
    double longest = 0;
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) {
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, std::chrono::duration<double>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        QThread::usleep(200);
    }
    return longest;
}

// The longest the GUI thread is held while the server under an open port
// stops (`stop`) or starts again.
void serverStopOrStart(benchmark::State& state, bool stop)
{
    double longest = 0;
    for (auto _ : state) {
        auto out = openOnServer(state);
        if (!out)
            return;
        bool lost = false;
        bool restored = false;
        QObject::connect(out.get(), &TMidiOutput::portLost, [&] { lost = true; });
        QObject::connect(out.get(), &TMidiOutput::portRestored, [&] { restored = true; });
        server->stop();
        const double stopping = longestPass([&] { return lost; });
        if (!lost) {
            state.SkipWithError("the console did not notice the server go");
            return;
        }
        if (!server->start()) {
            state.SkipWithError("no JACK server");
            return;
        }
        const double starting = longestPass([&] { return restored; });
        if (!restored) {
            state.SkipWithError("the console did not find the server again");
            return;
        }
        holdTime(state, stop ? stopping : starting, longest);
    }
}

// One call of the window's while the server is stopped; the port is open
// on the console's own port when it begins.
enum class StoppedCall { Close, List, Open, Reconnect };

void stoppedServer(benchmark::State& state, StoppedCall call)
{
    double longest = 0;
    for (auto _ : state) {
        auto out = openOnServer(state);
        if (!out)
            return;
        Receiver receiver("tarn-bench-rx", true);
        // Listed while the server runs: the list the stopped one keeps.
        const std::string wanted = "tarn-bench-rx:input";
        QDeadlineTimer listed(20000);
        for (;;) {
            const std::vector<std::string> names = out->backend().portNames();
            if (std::find(names.begin(), names.end(), wanted) != names.end())
                break;
            if (listed.hasExpired()) {
                state.SkipWithError("the receiver was never listed");
                return;
            }
            QThread::msleep(5);
        }
        if (call == StoppedCall::Reconnect || call == StoppedCall::Open)
            out->CloseDevice();
        const auto pid = static_cast<pid_t>(server->pid());
        ::kill(pid, SIGSTOP);
        const auto start = std::chrono::steady_clock::now();
        switch (call) {
        case StoppedCall::Close:
            out->CloseDevice();
            break;
        case StoppedCall::List:
            out->backend().portNames();
            break;
        case StoppedCall::Open:
            out->OpenDevice();
            break;
        case StoppedCall::Reconnect:
            try {
                out->setProductName(QStringLiteral("tarn-bench-rx:input"));
                out->OpenDevice();
            } catch (const EmidioutputError&) {
            }
            break;
        }
        const double held =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, SIGCONT);
        waitUntilOpened(*out);
        out->CloseDevice();
        holdTime(state, held, longest);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    JackServer jack;
    server = &jack;
    benchmark::RegisterBenchmark("OpenDevice/active receiver",
                                 [](benchmark::State& s) { timedOpen(s, true); })
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenDevice/inactive receiver",
                                 [](benchmark::State& s) { timedOpen(s, false); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CloseDevice/live server", closeLive)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CloseDevice/after server death", closeAfterServerDeath)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GUI thread/server stop",
                                 [](benchmark::State& s) { serverStopOrStart(s, true); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GUI thread/server start",
                                 [](benchmark::State& s) { serverStopOrStart(s, false); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    const std::pair<const char*, StoppedCall> stoppedCalls[] = {
        {"GUI thread/stopped server/close", StoppedCall::Close},
        {"GUI thread/stopped server/list", StoppedCall::List},
        {"GUI thread/stopped server/open", StoppedCall::Open},
        {"GUI thread/stopped server/reconnect", StoppedCall::Reconnect}};
    for (const auto& [name, call] : stoppedCalls)
        benchmark::RegisterBenchmark(name, [call](benchmark::State& s) { stoppedServer(s, call); })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
