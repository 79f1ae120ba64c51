// The plot window under a steady stream, measured: lines of named series (1000 a second
// of four series unless told otherwise) go into a 10 000-sample window beside the real
// main window (offscreen, shown), once with the plot window closed and once with it open.
// Reported for each run: the CPU time of the process as a share of one core, the plot's
// repaints per second, and the main window's answer time (how long an event posted to it
// waited). Then, when built with Qt Charts, the cost of one picture of 4 x 10 000 points
// in each of the two plotting libraries considered.
//
//   plot_bench [seconds per run, default 60] [stream|libraries|both: one part only]
//              [lines a second, default 1000] [series a line, 1 to 10, default 4]
#include <qcustomplot.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef PLOT_BENCH_QT_CHARTS
#include <QtCharts>
#endif

#include "plot/plot_window.h"
#include "stream_harness.h"

namespace {

constexpr int kLinesPerSecond = 1000;
constexpr int kMaxSeries = 10;
constexpr int kWindowSamples = 10000;
constexpr int kProbeMs = 5;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The line numbered n with its first `series` values of t, rpm, err, temp and six more.
std::string SampleLine(int n, int series) {
    const double values[kMaxSeries] = {n / 1000.0,
                                       3000 + std::floor(500 * std::sin(n * 0.002)),
                                       0.01 * std::cos(n * 0.01),
                                       21.5 + (n % 100) * 0.01,
                                       std::sin(n * 0.003),
                                       100.0 + n % 37,
                                       -5 + (n % 11) * 0.5,
                                       1e5 + n,
                                       std::cos(n * 0.0007) * 40,
                                       (n % 2) * 1.0};
    static const char* const names[kMaxSeries] = {"t",  "rpm", "err", "temp", "s4",
                                                  "s5", "s6",  "s7",  "s8",   "s9"};
    std::string line;
    char field[48];
    for (int s = 0; s < series; ++s) {
        std::snprintf(field, sizeof field, "%s%s=%.4g", s == 0 ? "" : ",", names[s], values[s]);
        line += field;
    }
    return line + "\r\n";
}

struct StreamShape {
    int linesPerSecond = kLinesPerSecond;
    int series = 4;
};

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct RunResult {
    int lines = 0;
    double coreShare = 0;
    double repaintsPerSecond = 0;
    double answerMeanMs = 0;
    double answerMaxMs = 0;
};

// The stream for `seconds`: each tick hands the lines that are due as one packet, as
// the receive side completes packets; a probe posts an event to the main window every
// few milliseconds and notes how long it waited.
RunResult Stream(TForm1& form, TPlot& plot, int seconds, const StreamShape& shape) {
    PaintCounter counter;
    plot.Chart->installEventFilter(&counter);
    RunResult result;
    std::vector<double> answers;
    QElapsedTimer clock;
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        const qint64 due = clock.elapsed() * shape.linesPerSecond / 1000;
        std::string packet;
        while (result.lines < due) {
            packet += SampleLine(result.lines++, shape.series);
        }
        if (!packet.empty()) {
            plot.AddReceivedEntry(packet, DataMode::ASCII, Env().EpochMs());
        }
    });
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 posted = clock.nsecsElapsed();
        QMetaObject::invokeMethod(
            &form, [&, posted] { answers.push_back((clock.nsecsElapsed() - posted) / 1e6); },
            Qt::QueuedConnection);
    });
    const double cpuBefore = ProcessCpuSeconds();
    clock.start();
    feeder.start(1);
    probe.start(kProbeMs);
    RunFor(seconds * 1000);
    feeder.stop();
    probe.stop();
    // Probes still queued would note their answers into `answers` after it is gone.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    const double elapsed = clock.elapsed() / 1000.0;
    result.coreShare = (ProcessCpuSeconds() - cpuBefore) / elapsed * 100;
    result.repaintsPerSecond = counter.paints / elapsed;
    if (!answers.empty()) {
        double sum = 0;
        for (double a : answers) {
            sum += a;
        }
        result.answerMeanMs = sum / static_cast<double>(answers.size());
        result.answerMaxMs = *std::max_element(answers.begin(), answers.end());
    }
    plot.Chart->removeEventFilter(&counter);
    return result;
}

void Print(const char* what, const RunResult& r) {
    std::printf(
        "%-22s %7d lines  CPU %5.1f %% of a core  %5.1f repaints/s  answer mean %.2f ms, "
        "max %.1f ms\n",
        what, r.lines, r.coreShare, r.repaintsPerSecond, r.answerMeanMs, r.answerMaxMs);
}

void StreamPart(int seconds, const StreamShape& shape) {
    ProgramFolder folder;
    BenchEnvironment env;
    auto windows = std::make_unique<AppWindows>();
    windows->Form1.show();
    TPlot plot;
    PlotSettings settings;
    settings.samples = kWindowSamples;
    plot.ApplySettings(settings);
    if (!QTest::qWaitForWindowExposed(&windows->Form1)) {
        std::printf("the main window was not shown\n");
        return;
    }
    std::printf("%d lines a second of %d named series, %d s per run, window of %d samples\n",
                shape.linesPerSecond, shape.series, seconds, kWindowSamples);
    const RunResult closed = Stream(windows->Form1, plot, seconds, shape);
    Print("plot window closed:", closed);
    plot.show();
    if (!QTest::qWaitForWindowExposed(&plot)) {
        std::printf("the plot window was not shown\n");
        return;
    }
    const RunResult open = Stream(windows->Form1, plot, seconds, shape);
    Print("plot window open:", open);
    std::printf("the open window costs %.1f %% of a core more; samples held: %zu\n",
                open.coreShare - closed.coreShare, plot.Buffer().Size());
}

// One picture: every series' newest 10 000 points moved on by the 50 lines that one
// twentieth of a second brings, the axes fitted, the widget painted at once.
constexpr int kPoints = 10000;
constexpr int kFrames = 200;
constexpr int kStep = kLinesPerSecond / 20;

double Wave(int series, int i) {
    return std::sin(i * 0.01 + series) * 100 + series * 10;
}

double QCustomPlotFrameMs() {
    QCustomPlot chart;
    chart.legend->setVisible(true);
    for (int s = 0; s < 4; ++s) {
        chart.addGraph()->setName(QStringLiteral("s%1").arg(s));
    }
    chart.resize(900, 520);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) {
        return NAN;
    }
    const double before = ThreadCpuSeconds();
    for (int frame = 1; frame <= kFrames; ++frame) {
        const int start = frame * kStep;
        for (int s = 0; s < 4; ++s) {
            QVector<QCPGraphData> points(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                points[i] = QCPGraphData(start + i, Wave(s, start + i));
            }
            chart.graph(s)->data()->set(points, true);
        }
        chart.rescaleAxes();
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }
    return (ThreadCpuSeconds() - before) * 1000 / kFrames;
}

#ifdef PLOT_BENCH_QT_CHARTS
double QtChartsFrameMs() {
    QChartView view;
    QChart* chart = view.chart();
    std::vector<QLineSeries*> series;
    for (int s = 0; s < 4; ++s) {
        series.push_back(new QLineSeries);
        series.back()->setName(QStringLiteral("s%1").arg(s));
        chart->addSeries(series.back());
    }
    chart->createDefaultAxes();
    view.resize(900, 520);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        return NAN;
    }
    const double before = ThreadCpuSeconds();
    for (int frame = 1; frame <= kFrames; ++frame) {
        const int start = frame * kStep;
        double low = 1e300;
        double high = -1e300;
        for (int s = 0; s < 4; ++s) {
            QList<QPointF> points(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                const double value = Wave(s, start + i);
                points[i] = QPointF(start + i, value);
                low = std::min(low, value);
                high = std::max(high, value);
            }
            series[static_cast<size_t>(s)]->replace(points);
        }
        chart->axes(Qt::Horizontal).first()->setRange(start, start + kPoints - 1);
        chart->axes(Qt::Vertical).first()->setRange(low, high);
        view.repaint();
    }
    return (ThreadCpuSeconds() - before) * 1000 / kFrames;
}
#endif

void LibrariesPart() {
    std::printf("one picture of 4 x %d points, 900 x 520, CPU per picture:\n", kPoints);
    std::printf("  QCustomPlot %6.2f ms\n", QCustomPlotFrameMs());
#ifdef PLOT_BENCH_QT_CHARTS
    std::printf("  Qt Charts   %6.2f ms\n", QtChartsFrameMs());
#else
    std::printf("  Qt Charts   not measured: built without qt6-charts-dev\n");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const char* only = argc > 2 ? argv[2] : "";
    StreamShape shape;
    if (argc > 3) {
        shape.linesPerSecond = std::max(1, std::atoi(argv[3]));
    }
    if (argc > 4) {
        shape.series = std::clamp(std::atoi(argv[4]), 1, kMaxSeries);
    }
    if (std::strcmp(only, "libraries") != 0) {
        StreamPart(seconds, shape);
    }
    if (std::strcmp(only, "stream") != 0) {
        LibrariesPart();
    }
    return 0;
}
