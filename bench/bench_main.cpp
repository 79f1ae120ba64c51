// The main() of every Google Benchmark binary: the offscreen platform and the
// application set up as the program sets them up, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/app_windows.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
