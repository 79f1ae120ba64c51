// Sustained receiving, measured: a pseudo-terminal streams at a fixed rate into a real
// main window (offscreen, shown, log view and log file at work), and this program
// reports whether every byte arrived, how long a posted event waited at most, and the
// CPU time the user-interface thread spent per megabyte. It also measures the CPU use
// with the port open and nothing arriving.
//
//   rx_stream [seconds per run, default 10] [bytes per second, default 1000000]
//             [idle|text|binary|hex|nmea: one run only]
//
// A rate far above what the line takes is a flood (rx_stream 1 1e8 text): the device
// writes as fast as the program reads, and the run tells the rate reached.
//
// The nmea run is a real-world load instead of a flood: 330 lines of 37 bytes a second,
// each written whole at its time, as a GPS receiver or a logging board at 115200 baud
// sends them; it reports the CPU the whole process spends, in % of one core, with and
// without the thread that plays the device, and the user-interface thread's share.
#include <sys/resource.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "platform/edit_field.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "rx/rx_render.h"
#include "stream_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string TextLines(size_t size) {
    std::string bytes;
    bytes.reserve(size + 80);
    for (size_t line = 0; bytes.size() < size; ++line) {
        std::string text = "line " + std::to_string(line) + " ";
        while (text.size() < 78) {
            text.push_back(static_cast<char>('a' + (text.size() + line) % 26));
        }
        bytes += text + "\r\n";
    }
    bytes.resize(size);
    return bytes;
}

std::string RandomBytes(size_t size) {
    std::mt19937 random(20270106);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// Checks the log file against the stream: every entry is the time stamp and the
// rendering of one packet ended by its NUL, and the packets follow each other without a
// gap. Where a packet boundary falls on LF bytes, rendering packet by packet gives fewer
// line ends than rendering the stream whole (an LF that opens a packet, or a packet of
// LFs only, adds none), so line ends the file lacks at a boundary are passed over.
bool FileHoldsTheStream(const std::string& file, const std::string& stream, DataMode mode,
                        size_t& entries) {
    const std::string expected = RenderRxPacket(stream, mode);
    const std::string separator("\0\r\n", 3);
    const std::string lineEnd("\r\n");
    size_t pos = 0;
    size_t at = 0;
    entries = 0;
    while (at < file.size()) {
        const size_t end = file.find(separator, at);
        if (end == std::string::npos || end - at < 20) {
            return false;
        }
        const std::string body = file.substr(at + 20, end - at - 20);
        size_t from = pos;
        while (expected.compare(from, body.size(), body) != 0) {
            if (mode != DataMode::ASCII || expected.compare(from, 2, lineEnd) != 0) {
                return false;
            }
            from += 2;
        }
        pos = from + body.size();
        // The NUL took the place of the blank after the last pair, or of the LF of the
        // entry's last CR LF; otherwise it came after the data.
        if (mode == DataMode::HEX || body.ends_with('\r')) {
            ++pos;
        }
        at = end + separator.size();
        ++entries;
    }
    while (mode == DataMode::ASCII && expected.compare(pos, 2, lineEnd) == 0) {
        pos += 2;
    }
    return pos == expected.size();
}

struct RunResult {
    size_t sent = 0;
    uint32_t received = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    int maxEventDelayMs = 0;
    int maxWriterLagMs = 0;
    double programCpuSeconds = 0;  // the whole process but the device's writer
    bool fileComplete = false;
    size_t entries = 0;
};

RunResult Stream(const char* name, const std::string& stream, DataMode mode, double rate) {
    RunResult result;
    StreamHarness harness;
    TForm1& form = harness.form;
    if (!harness.Start()) {
        std::fprintf(stderr, "%s: the port did not open\n", name);
        return result;
    }
    (mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    form.VisTime->setChecked(true);
    form.FiltrLog->setText(QStringLiteral(" < ] "));  // passes every received entry
    form.StartLogClick();
    // The housekeeping tick runs the size limit of the log view every 10 ms.
    QTimer housekeeping;
    QObject::connect(&housekeeping, &QTimer::timeout, &form, [&form] { form.TrimLog(); });
    housekeeping.start(10);

    std::atomic<bool> writing{true};
    std::atomic<int> writerLagMs{0};
    std::atomic<int> eventDelayMs{0};
    std::atomic<double> writerCpu{0};  // the device's, no cost of the program
    std::thread writer([&] {
        const double writerStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        size_t sent = 0;
        while (sent < stream.size()) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const size_t due = std::min(stream.size(), static_cast<size_t>(elapsed * rate));
            const int lag =
                static_cast<int>((static_cast<double>(due - std::min(due, sent)) / rate) * 1000);
            writerLagMs = std::max(writerLagMs.load(), lag);
            if (due > sent) {
                harness.device.Send(stream.data() + sent, due - sent);
                sent = due;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writerCpu = ThreadCpuSeconds() - writerStart;
        writing = false;
    });
    // Posts an event every 10 ms and records how long each waited for the event loop.
    std::thread prober([&] {
        while (writing) {
            const Clock::time_point posted = Clock::now();
            QMetaObject::invokeMethod(
                &form,
                [posted, &eventDelayMs] {
                    const auto ms =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - posted)
                            .count();
                    eventDelayMs = std::max(eventDelayMs.load(), static_cast<int>(ms));
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    QElapsedTimer wall;
    wall.start();
    const double cpuStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    const bool drained = RunUntil(
        [&] {
            return !writing &&
                   static_cast<size_t>(static_cast<uint32_t>(form.rx->rxTotalBytes)) ==
                       stream.size() &&
                   form.rx->rxCount == 0;
        },
        static_cast<int>(stream.size() / rate * 1000) + 30000);
    result.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    const double processCpu = ProcessCpuSeconds() - processStart;
    if (!drained) {
        std::fprintf(stderr, "%s: the program did not take everything in time\n", name);
    }
    result.seconds = static_cast<double>(wall.elapsed()) / 1000;
    writer.join();
    prober.join();
    RunFor(50);  // the last probes
    result.programCpuSeconds = processCpu - writerCpu;

    result.sent = stream.size();
    result.received = static_cast<uint32_t>(form.rx->rxTotalBytes);
    result.maxEventDelayMs = eventDelayMs;
    result.maxWriterLagMs = writerLagMs;
    form.CloseLogFile();
    const QStringList logs = QDir(harness.folder.Path()).entryList({"LOG_*"}, QDir::Files);
    if (logs.size() == 1) {
        const std::string file = ReadFileBytes(harness.folder.File(logs.front().toStdString()));
        result.fileComplete = FileHoldsTheStream(file, stream, mode, result.entries);
    }
    std::printf(
        "%-26s %7.2f MB in %5.1f s (%.1f MB/s): received %s, log file %s (%zu entries), "
        "event delay max %3d ms, writer lag max %3d ms, UI thread CPU %.3f s = %.0f ms/MB, "
        "program CPU %.0f ms/MB\n",
        name, static_cast<double>(result.sent) / 1e6, result.seconds,
        static_cast<double>(result.sent) / 1e6 / result.seconds,
        result.received == result.sent ? "all" : "NOT ALL",
        result.fileComplete ? "complete" : "INCOMPLETE", result.entries, result.maxEventDelayMs,
        result.maxWriterLagMs, result.cpuSeconds,
        result.cpuSeconds * 1000 / (static_cast<double>(result.sent) / 1e6),
        result.programCpuSeconds * 1000 / (static_cast<double>(result.sent) / 1e6));
    std::fflush(stdout);
    return result;
}

// NMEA-like sentences of 35 characters and CR LF.
std::vector<std::string> NmeaLines() {
    return {"$GPGGA,123519,4807.038,N,01131.000\r\n", "$GPRMC,123519,A,4807.038,N,01131.00\r\n",
            "$GPGSV,2,1,08,01,40,083,46,02,17,30\r\n"};
}

void Nmea(int seconds) {
    constexpr int kLinesPerSecond = 330;
    StreamHarness harness;
    TForm1& form = harness.form;
    if (!harness.Start()) {
        std::fprintf(stderr, "nmea: the port did not open\n");
        return;
    }
    form.VisTime->setChecked(true);
    RunFor(500);  // settle
    const std::vector<std::string> lines = NmeaLines();
    std::atomic<bool> writing{true};
    // The device's own CPU (its writes into the pseudo-terminal) is no cost of the program.
    std::atomic<double> writerCpu{0};
    std::thread writer([&] {
        const double writerStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        for (int n = 0; n < seconds * kLinesPerSecond; ++n) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(int64_t{n} * 1000000 / kLinesPerSecond));
            const std::string& line = lines[static_cast<size_t>(n) % lines.size()];
            harness.device.Send(line.data(), line.size());
        }
        writerCpu = ThreadCpuSeconds() - writerStart;
        writing = false;
    });
    const double processStart = ProcessCpuSeconds();
    const double threadStart = ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunUntil([&] { return !writing; }, seconds * 1000 + 10000);
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
    const double process = ProcessCpuSeconds() - processStart;
    const double thread = ThreadCpuSeconds() - threadStart;
    writer.join();
    RunFor(100);
    std::printf(
        "%-26s %d lines/s for %.1f s: %d entries shown, whole process %.2f %% of one core, "
        "without the device's writer %.2f %%, UI thread %.2f %%\n",
        "nmea", kLinesPerSecond, elapsed, form.MainWindow->document()->blockCount(),
        process * 100 / elapsed, (process - writerCpu) * 100 / elapsed, thread * 100 / elapsed);
    std::fflush(stdout);
}

void Idle(int seconds) {
    StreamHarness harness;
    if (!harness.Start()) {
        std::fprintf(stderr, "idle: the port did not open\n");
        return;
    }
    RunFor(500);  // settle
    const double threadStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    RunFor(seconds * 1000);
    const double thread = ThreadCpuSeconds() - threadStart;
    const double process = ProcessCpuSeconds() - processStart;
    std::printf(
        "%-26s port open, nothing arriving for %d s: UI thread %.2f %%, whole process "
        "%.2f %% of one core (receive timer %s)\n",
        "idle", seconds, thread * 100 / seconds, process * 100 / seconds,
        harness.form.RxTimer->isActive() ? "ticking" : "resting");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const double rate = argc > 2 ? std::atof(argv[2]) : 1e6;
    const auto size = static_cast<size_t>(seconds * rate);

    // A third argument picks one run: idle, text, binary or hex.
    const std::string only = argc > 3 ? argv[3] : "";
    auto wanted = [&only](const char* run) { return only.empty() || only == run; };
    if (wanted("idle")) {
        Idle(seconds);
    }
    if (wanted("nmea")) {
        Nmea(seconds);
    }
    bool ok = true;
    auto check = [&ok](const RunResult& r) {
        ok = ok && r.received == r.sent && r.fileComplete && r.maxEventDelayMs <= 50;
    };
    if (wanted("text")) {
        check(Stream("text lines, ASCII", TextLines(size), DataMode::ASCII, rate));
    }
    if (wanted("binary")) {
        check(Stream("random binary, ASCII", RandomBytes(size), DataMode::ASCII, rate));
    }
    if (wanted("hex")) {
        check(Stream("random binary, HEX", RandomBytes(size), DataMode::HEX, rate));
    }
    return ok ? 0 : 1;
}
