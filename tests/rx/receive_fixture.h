#pragma once
// The program with a pseudo-terminal as device, for the receive tests: the device sends,
// the test waits until the bytes wait in the port and then runs receive ticks by hand
// on the recording clock, so every packet boundary is decided by the test.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "rx/receive_state.h"
#include "support/device_fixture.h"

class ReceiveFixture : public ProgramWithDevice {
  protected:
    // The device sends the bytes; returns once they all wait in the port (the kernel
    // moves them to the program's end in the background).
    void Send(const std::string& bytes) {
        form.PortQueuedInput();
        const int expected = form.state.comStat.cbInQue + static_cast<int>(bytes.size());
        device.Answer(bytes);
        QDeadlineTimer deadline(5000);
        do {
            form.PortQueuedInput();
            if (form.state.comStat.cbInQue >= expected) {
                return;
            }
            usleep(200);
        } while (!deadline.hasExpired());
        FAIL() << "the device's bytes never arrived";
    }

    // One receive tick, the clock first moved on by ms.
    void Tick(int ms = 1) {
        program.env.Advance(ms);
        form.RxTimerTimer();
    }

    // The lines the log view shows (empty when it holds nothing).
    QStringList Shown() {
        form.FlushLogView();
        const QString text = form.MainWindow->toPlainText();
        return text.isEmpty() && form.MainWindow->document()->blockCount() == 1
                   ? QStringList()
                   : text.split(QLatin1Char('\n'));
    }

    // Waits, with the event loop and the program's timers running and the recording
    // clock moving on a millisecond at each step, until the condition holds.
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                program.env.Advance(1);
                return condition();
            },
            5000);
    }
};

// The entries of a log file: each ends with the NUL of a received entry and CR LF.
inline std::vector<std::string> LogFileEntries(const std::string& file) {
    const std::string end("\0\r\n", 3);
    std::vector<std::string> entries;
    for (size_t at = 0; at < file.size();) {
        const size_t stop = file.find(end, at);
        if (stop == std::string::npos) {
            ADD_FAILURE() << "an entry without its end at " << at;
            break;
        }
        entries.push_back(file.substr(at, stop - at));
        at = stop + end.size();
    }
    return entries;
}

// The bytes of a HEX entry ("0D 0A ...").
inline std::string FromHex(const std::string& entry) {
    std::string bytes;
    for (size_t pair = 0; pair + 2 <= entry.size(); pair += 3) {
        bytes.push_back(static_cast<char>(std::stoi(entry.substr(pair, 2), nullptr, 16)));
    }
    return bytes;
}

// The device connected and the log recorded, for tests that follow packets from the line
// to the view and the file.
class RecordedReceive : public ReceiveFixture {
  protected:
    // The recording clock starts on Wednesday 30 December 2026 at noon.
    static constexpr char kLogFileName[] = "LOG_2026 12 30 12 0 0.txt";

    void SetUp() override {
        Connect();
        form.StartLogClick();
    }
    // The device sends the bytes; the first tick reads them, the next completes them.
    void Receive(const std::string& bytes) {
        Send(bytes);
        Tick();
        Tick();
    }
    // The view's lines in UTF-8; unlike the plain text, these tell one empty line from none.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const QString& line : form.rx->view.Lines()) {
            lines.push_back(line.toStdString());
        }
        return lines;
    }
    std::string FileBytes() {
        form.FlushLogView();
        return ReadFileBytes(program.folder.File(kLogFileName));
    }
};

// As above, and every completed packet is kept as the plot gets it (and still passed on
// to the plot).
class RecordedPackets : public RecordedReceive {
  protected:
    std::vector<std::string> packets;

    void SetUp() override {
        RecordedReceive::SetUp();
        auto plot = form.rx->events.packet;
        form.rx->events.packet = [this, plot](std::string_view packet, DataMode mode) {
            packets.emplace_back(packet);
            if (plot) {
                plot(packet, mode);
            }
        };
    }
};
