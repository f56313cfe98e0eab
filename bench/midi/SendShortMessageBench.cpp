// Cost of TMidiOutput::SendShortMessage on the console's JACK backend
// compared with a bare libjack client writing the same messages into a
// jack_ringbuffer_t for its process callback (BareJackSender), in the same
// run on the same server.
//
// Messages go out in batches of 2000 (within both rings); between batches,
// untimed, JACK empties the rings, so both sides measure the call and not
// the server's throughput. "Interleaved" times
// both sides in turn within each iteration, so that they see the same
// machine; its counters give the median nanoseconds per message of each and
// their ratio, and the last line repeats the ratio's median over the
// repetitions.

#include "BareJackSender.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "TMidiOutput.h"
#include "backends/jack/JackMidiBackend.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Batch = 2000;

// The console output, plus the median ratio of the interleaved benchmark.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end()) {
                medianRatio = ratio->second.value;
                medianBare = run.counters.at("libjack_ns").value;
                medianOutput = run.counters.at("TMidiOutput_ns").value;
            }
        }
    }

    double medianRatio = 0;
    double medianBare = 0;
    double medianOutput = 0;
};

struct Sides
{
    BareJackSender& bare;
    TMidiOutput& output;
    JackMidiBackend& jack;

    void sendBare(int i)
    {
        const unsigned char message[3] = {static_cast<unsigned char>(0xB0 | (i & 15)), 7,
                                          static_cast<unsigned char>(i & 0x7F)};
        bare.send(message, 3);
    }
    void sendOutput(int i)
    {
        output.SendShortMessage(static_cast<std::uint8_t>(0xB0 | (i & 15)), 7,
                                static_cast<std::uint8_t>(i & 0x7F));
    }
    // Until both rings are empty: a busy machine runs JACK's cycles late,
    // and a batch into a ring still full would be refused.
    void drain()
    {
        jack.waitUntilSent(std::chrono::milliseconds(2000));
        bare.drain();
    }
};

template <typename Send> void batches(benchmark::State& state, Sides& sides, Send send)
{
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            send(i);
        state.PauseTiming();
        sides.drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}

template <typename Send> double timedBatch(Send send)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Batch; ++i)
        send(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void interleaved(benchmark::State& state, Sides& sides)
{
    std::vector<double> bareBatches;
    std::vector<double> outputBatches;
    for (auto _ : state) {
        // Alternating which side goes first cancels what the order does; the
        // medians drop batches in which the thread was preempted.
        const bool bareFirst = bareBatches.size() % 2 == 0;
        double bare = 0;
        double output = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == bareFirst)
                bare = timedBatch([&](int i) { sides.sendBare(i); });
            else
                output = timedBatch([&](int i) { sides.sendOutput(i); });
            sides.drain();
        }
        bareBatches.push_back(bare);
        outputBatches.push_back(output);
        state.SetIterationTime(bare + output);
    }
    const double bare = median(bareBatches);
    const double output = median(outputBatches);
    state.counters["libjack_ns"] = bare * 1e9 / Batch;
    state.counters["TMidiOutput_ns"] = output * 1e9 / Batch;
    state.counters["ratio"] = output / bare;
}

void registerBenchmarks(Sides& sides)
{
    auto configure = [](benchmark::internal::Benchmark* b) {
        b->MinTime(0.1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
        return b;
    };
    configure(benchmark::RegisterBenchmark("libjack ring buffer", [&sides](benchmark::State& s) {
        batches(s, sides, [&sides](int i) { sides.sendBare(i); });
    }));
    configure(benchmark::RegisterBenchmark(
        "TMidiOutput::SendShortMessage", [&sides](benchmark::State& s) {
            batches(s, sides, [&sides](int i) { sides.sendOutput(i); });
        }));
    configure(benchmark::RegisterBenchmark("Interleaved", [&sides](benchmark::State& s) {
        interleaved(s, sides);
    }))->UseManualTime();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    JackServer server;
    if (!server.start()) {
        std::fprintf(stderr, "No JACK server: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    auto backend = std::make_unique<JackMidiBackend>();
    JackMidiBackend& jack = *backend;
    TMidiOutput output(std::move(backend));
    output.setDeviceID(MidiBackend::VirtualPort);
    if (!openAndWait(output)) {
        std::fprintf(stderr, "Cannot open the JACK port: %s\n", qPrintable(output.errorText()));
        return 1;
    }

    BareJackSender bare("tarn-bare");
    if (!bare.ok()) {
        std::fprintf(stderr, "Cannot open the bare JACK client\n");
        return 1;
    }
    Sides sides{bare, output, jack};
    registerBenchmarks(sides);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    output.CloseDevice();

    if (reporter.medianRatio > 0) {
        std::printf("TMidiOutput::SendShortMessage / bare libjack client: %.3fx "
                    "(median, %.1f ns vs %.1f ns per message)\n",
                    reporter.medianRatio, reporter.medianOutput, reporter.medianBare);
    }
    return 0;
}
