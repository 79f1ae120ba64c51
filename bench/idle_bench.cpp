// The idle program: the whole window with its port open, no traffic, the pointer still,
// measured by the CPU time the process used; and the cost of one housekeeping tick
// with every dwell slot armed.
//
//   idle_bench [seconds of the idle run, default 60]
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "stream_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    SetUpApplication();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    StreamHarness harness;
    if (!harness.Start()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    TForm1& form = harness.form;
    RunFor(2000);  // the timers settle into their rests

    const double cpu = ProcessCpuSeconds();
    const long switches = ContextSwitches();
    const auto start = Clock::now();
    RunFor(seconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "idle, port open: %.3f %% of a core, %.1f wake-ups a second (receive timer %s, "
        "period timer %s, housekeeping interval %d ms)\n",
        100.0 * (ProcessCpuSeconds() - cpu) / wall,
        static_cast<double>(ContextSwitches() - switches) / wall,
        form.RxTimer->isActive() ? "ticking" : "resting",
        form.TimerPeriod->isActive() ? "enabled" : "off", form.CustomFunctions->interval());

    // One tick with all thirteen slots counting down.
    constexpr int kTicks = 100000;
    double spent = 0;
    for (int done = 0; done < kTicks; done += 99) {
        for (int k = 1; k <= kHoverSlotCount; ++k) {
            form.housekeeping.hover.Moved(k);
        }
        form.CustomFunctionsTimer();  // takes the anchors
        const auto begin = Clock::now();
        for (int i = 0; i < 98; ++i) {
            form.CustomFunctionsTimer();
        }
        spent += std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    }
    std::printf("housekeeping tick, every slot armed: %.2f us\n", spent / (kTicks / 99 * 98));
    return 0;
}
