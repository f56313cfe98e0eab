#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Benchmarks of QtCore code (timers, queued signals) run inside one event
// loop's application, without a GUI.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
