// The window's answer time while a 2048-byte packet goes into a device that takes no
// byte (its line stopped): what one click that sends costs, how soon a timer posted
// meanwhile runs, and how soon the receive tick has logged what the device answers.
// Before the writer moved to the event loop, the click itself held the window for the
// whole bounded drain: about a second plus twice the packet's line time.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "platform/edit_field.h"
#include "rx/receive_state.h"
#include "stream_harness.h"
#include "support/fake_device.h"
#include "tx/send_state.h"

namespace {

struct StoppedLine {
    ProgramFolder folder;
    BenchEnvironment env;
    std::unique_ptr<AppWindows> windows = std::make_unique<AppWindows>();
    TForm1& form = windows->Form1;
    FakeDevice device{folder.File("ttySEND0")};
    const std::string command = std::string(2047, 'p');  // and the CR of the tail
    bool exposed = false;

    StoppedLine() {
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
        form.ComPort->setEditText(QString::fromStdString(device.Path()));
        form.BTConnectClick();
        device.StopReading();
    }
    bool Sending() const { return form.tx->queue.outgoing.Active(); }
    // A packet is going out and stuck; the writer gives it up after a second, so a new
    // one is sent whenever that has happened.
    void KeepOneGoingOut() {
        if (!Sending()) {
            form.SendPortData(command);
        }
    }
};

StoppedLine& Line() {
    static auto* line = new StoppedLine;
    return *line;
}

// Runs the event loop, waiting for events rather than polling, until done holds.
void RunUntil(const std::function<bool()>& done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

// The click's own call: compose, log, count, purge, the first write, with the line
// taking nothing.
void SendClickIntoStoppedLine(benchmark::State& state) {
    StoppedLine& line = Line();
    if (!line.exposed || !line.form.PortOpen()) {
        state.SkipWithError("the window did not show or the port did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        line.form.DropOutgoingPackets();
        line.form.BTLogClick();  // the view's drawing is not measured here
        state.ResumeTiming();
        line.form.SendPortData(line.command);
    }
    line.form.DropOutgoingPackets();
    line.form.BTLogClick();
    line.form.FlushLogView();
}
BENCHMARK(SendClickIntoStoppedLine)->Unit(benchmark::kMicrosecond);

// A timer posted while the packet waits for the line: how soon the window runs it.
void TimerWhilePacketWaits(benchmark::State& state) {
    StoppedLine& line = Line();
    for (auto _ : state) {
        line.KeepOneGoingOut();
        QElapsedTimer clock;
        bool ran = false;
        clock.start();
        QTimer::singleShot(0, &line.form, [&] { ran = true; });
        RunUntil([&] { return ran; });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    line.form.DropOutgoingPackets();
}
BENCHMARK(TimerWhilePacketWaits)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The device answers while the packet waits for the line: how soon the receive tick
// has read and logged it (inactivity time 0, the packet completed by the next tick).
void AnswerLoggedWhilePacketWaits(benchmark::State& state) {
    StoppedLine& line = Line();
    line.form.state.rxTimeoutMs = 0;
    for (auto _ : state) {
        line.KeepOneGoingOut();
        const uint32_t before = line.form.rx->rxTotalBytes;
        const int32_t readsBefore = line.form.rx->readCount;
        QElapsedTimer clock;
        clock.start();
        line.device.Answer("OK\r\n");
        RunUntil([&] {
            return line.form.rx->rxTotalBytes == before + 4 && line.form.rx->rxCount == 0 &&
                   line.form.rx->readCount > readsBefore;
        });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!line.Sending()) {
            state.counters["given_up_meanwhile"] += 1;
        }
    }
    line.form.DropOutgoingPackets();
}
BENCHMARK(AnswerLoggedWhilePacketWaits)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Key to wire: Enter in the command line with "x" in it, until the packet's bytes can be
// read at the device's end, on an idle line that takes every byte. The window is shown
// and the log view draws the sent entry, as for a user.
struct IdleLine {
    ProgramFolder folder;
    BenchEnvironment env;
    std::unique_ptr<AppWindows> windows = std::make_unique<AppWindows>();
    TForm1& form = windows->Form1;
    PseudoTerminal line{true};
    std::string link = folder.File("ttyKEY0");
    bool ready = false;

    IdleLine() {
        ready = ::symlink(line.SlavePath().c_str(), link.c_str()) == 0;
        form.show();
        ready = ready && QTest::qWaitForWindowExposed(&form);
        form.ComPort->setEditText(QString::fromStdString(link));
        form.BTConnectClick();
        form.MainStrCmd->setText(QStringLiteral("x"));
        form.MainStrCmd->setFocus();
        ready = ready && form.PortOpen();
    }
    // Waits until count bytes have come through to the device's end.
    bool ReadAtTheDevice(size_t count) {
        char bytes[64];
        size_t got = 0;
        while (got < count) {
            pollfd entry{line.Master(), POLLIN, 0};
            if (::poll(&entry, 1, 5000) <= 0) {
                return false;
            }
            const ssize_t n = ::read(line.Master(), bytes, sizeof bytes);
            if (n <= 0) {
                return false;
            }
            got += static_cast<size_t>(n);
        }
        return true;
    }
};

void KeyToWire(benchmark::State& state) {
    static auto* idle = new IdleLine;
    if (!idle->ready) {
        state.SkipWithError("the window did not show or the port did not open");
        return;
    }
    const size_t packet = 2;  // "x" and the CR of the default tail
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(idle->form.MainStrCmd, Qt::Key_Return);
        if (!idle->ReadAtTheDevice(packet)) {
            state.SkipWithError("the packet did not come through");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        // The rest of the send (the drain's look, the view's drawing) before the next key.
        RunFor(5);
    }
}
BENCHMARK(KeyToWire)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
