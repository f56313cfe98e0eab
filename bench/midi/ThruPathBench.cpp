// The input's side of the thru, per arriving packet: assembling whole
// messages, handing each to the thru and the window's queue. The output is a
// counter, so what is timed is the console's own work on the input's thread.
#include "MemoryMidiInputBackend.h"
#include "MidiBackend.h"
#include "MidiThru.h"
#include "TMidiInput.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

class CountingOutput : public MidiBackend
{
public:
    std::string apiName() const override { return "count"; }
    std::vector<std::string> portNames() override { return {}; }
    void open(int) override {}
    void close() override {}
    bool isOpen() const override { return true; }
    void send(const unsigned char*, std::size_t) override {}
    bool takesThru() const override { return true; }
    bool thruSend(const unsigned char*, std::size_t size) noexcept override
    {
        bytes.fetch_add(size, std::memory_order_relaxed);
        return true;
    }
    std::atomic<std::size_t> bytes{0};
};

std::vector<unsigned char> packetOf(int kind)
{
    switch (kind) {
    case 0: return {0x90, 60, 100};
    case 1: { // sixteen notes under running status
        std::vector<unsigned char> p{0x90};
        for (unsigned char n = 0; n < 16; ++n) {
            p.push_back(n);
            p.push_back(100);
        }
        return p;
    }
    default: { // a 256-byte system-exclusive message
        std::vector<unsigned char> p(256, 0x10);
        p.front() = 0xF0;
        p.back() = 0xF7;
        return p;
    }
    }
}

void BM_ThruPath(benchmark::State& state)
{
    int argc = 0;
    static QCoreApplication* app = QCoreApplication::instance()
                                       ? QCoreApplication::instance()
                                       : new QCoreApplication(argc, nullptr);
    (void)app;
    auto ports = std::make_unique<MemoryMidiInputBackend>(std::vector<std::string>{"Sequencer"});
    MemoryMidiInputBackend* source = ports.get();
    TMidiInput in(std::move(ports));
    CountingOutput out;
    MidiThru thru(out);
    in.setThru(&thru);
    in.setCapacity(0xFFFF);
    in.OpenDevice();
    const std::vector<unsigned char> packet = packetOf(int(state.range(0)));
    QueuedMidiEvent e;
    QByteArray sysex;
    for (auto _ : state) {
        source->inject(packet);
        // The window's side, outside the timed path in practice; kept
        // here so the queue never fills.
        state.PauseTiming();
        while (in.takeEvent(e, &sysex)) {
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(out.bytes.load()));
    in.CloseDevice();
}
BENCHMARK(BM_ThruPath)->ArgName("packet")->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
