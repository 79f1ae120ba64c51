// The automatic send modes, measured with a real clock and a pseudo-terminal whose other
// end is read by a thread of this program:
//   - the CPU use with the port open and nothing sent: manual mode before the period
//     timer ever ran, the periodic mode, and manual mode again with the timer enabled;
//   - the achieved period (median and worst interval between sends at the device) at
//     10 ms and 100 ms;
//   - the after-answer turn-around: from the last byte of an answer at the device to the
//     first byte of the next command there, for several TimeRX values.
//
//   period_bench [seconds per idle run, default 5]
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/edit_field.h"
#include "stream_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal behind a link; a thread reads what the program sends, notes when
// each CR (the end of a command with the tail "$0D") arrived, and may answer each one.
class TimedDevice {
  public:
    explicit TimedDevice(std::string path) : linkPath(std::move(path)) {
        unlink(linkPath.c_str());
        if (symlink(line.SlavePath().c_str(), linkPath.c_str()) != 0) {
            throw std::runtime_error("symlink failed");
        }
        reader = std::thread([this] { Read(); });
    }
    ~TimedDevice() {
        running = false;
        reader.join();
        unlink(linkPath.c_str());
    }

    const std::string& Path() const { return linkPath; }
    // Answer each command with these bytes (empty: no answer).
    void AnswerWith(std::string bytes) {
        std::lock_guard lock(mutex);
        answer = std::move(bytes);
    }
    // The arrival of each command, and for each answer when its last byte was written.
    std::vector<Clock::time_point> Commands() {
        std::lock_guard lock(mutex);
        return commands;
    }
    std::vector<Clock::time_point> Answers() {
        std::lock_guard lock(mutex);
        return answers;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        commands.clear();
        answers.clear();
    }

  private:
    void Read() {
        char buffer[4096];
        while (running) {
            pollfd in{line.Master(), POLLIN, 0};
            if (poll(&in, 1, 10) <= 0) {
                continue;
            }
            const ssize_t n = read(line.Master(), buffer, sizeof buffer);
            const Clock::time_point at = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\r') {
                    continue;
                }
                std::lock_guard lock(mutex);
                commands.push_back(at);
                if (!answer.empty()) {
                    (void)!write(line.Master(), answer.data(), answer.size());
                    answers.push_back(Clock::now());
                }
            }
        }
    }

    std::string linkPath;
    PseudoTerminal line;
    std::atomic<bool> running{true};
    std::mutex mutex;
    std::string answer;
    std::vector<Clock::time_point> commands;
    std::vector<Clock::time_point> answers;
    std::thread reader;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void PrintStats(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %7.2f ms   worst %7.2f ms   (%zu samples)\n", what,
                values[values.size() / 2], values.back(), values.size());
}

double IdleCpuPercent(int seconds) {
    const double cpu = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    RunFor(seconds * 1000);
    return 100.0 * (ProcessCpuSeconds() - cpu) / (Ms(Clock::now() - start) / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    const int idleSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    StreamHarness harness;
    TForm1& form = harness.form;
    TimedDevice device(harness.folder.File("ttyPERIOD0"));
    form.show();
    form.ComPort->setEditText(QString::fromStdString(device.Path()));
    form.BTConnectClick();
    if (!form.PortOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }

    // Idle: nothing to send (an empty command line), the receive timer resting.
    form.MainStrCmd->clear();
    RunFor(500);
    std::printf("CPU, port open and idle (%d s each):\n", idleSeconds);
    std::printf("  manual, period timer never started        %5.2f %%\n",
                IdleCpuPercent(idleSeconds));
    form.RBPeriod->setChecked(true);
    std::printf("  periodic, period 1000 ms, nothing to send  %5.2f %%\n",
                IdleCpuPercent(idleSeconds));
    form.RBManual->setChecked(true);
    std::printf("  manual again, period timer still enabled   %5.2f %%  (timer %s)\n",
                IdleCpuPercent(idleSeconds), form.TimerPeriod->isActive() ? "enabled" : "off");

    // The achieved period.
    form.MainStrCmd->setText(QStringLiteral("P"));
    for (const int period : {10, 100}) {
        form.PeriodTX->setText(QString::number(period));
        device.Clear();
        form.RBPeriod->setChecked(true);
        RunFor(period * (period == 10 ? 300 : 60));
        form.RBManual->setChecked(true);
        RunFor(200);
        const std::vector<Clock::time_point> sends = device.Commands();
        std::vector<double> gaps;
        for (size_t i = 1; i < sends.size(); ++i) {
            gaps.push_back(Ms(sends[i] - sends[i - 1]));
        }
        const std::string what = "interval between sends, period " + std::to_string(period) + " ms";
        PrintStats(what.c_str(), gaps);
    }

    // The after-answer turn-around against TimeRX.
    form.MainStrCmd->setText(QStringLiteral("Q"));
    device.AnswerWith("ok\r\n");
    for (const int timeRx : {0, 5, 20, 50}) {
        form.state.rxTimeoutMs = timeRx;
        device.Clear();
        form.RBAfterAns->setChecked(true);
        form.ButtonSendClick();  // starts the chain
        RunFor(timeRx * 60 + 1000);
        form.RBManual->setChecked(true);
        RunFor(200);
        const std::vector<Clock::time_point> commands = device.Commands();
        const std::vector<Clock::time_point> answers = device.Answers();
        std::vector<double> turns;
        for (size_t i = 0; i + 1 < commands.size() && i < answers.size(); ++i) {
            turns.push_back(Ms(commands[i + 1] - answers[i]));
        }
        const std::string what = "after-answer turn-around, TimeRX " + std::to_string(timeRx);
        PrintStats(what.c_str(), turns);
    }
    device.AnswerWith("");
    RunFor(100);
    return 0;
}
