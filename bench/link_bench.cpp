// How soon the link follows its device: from the device's unplugging (its other end
// closed) until the program has closed the port, and from the device's return behind
// the same link until the port is open again, with the automatic reopen on and the
// once-a-second check running as in the program.
//
//   link_bench [rounds, default 20]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "serial/serial_link.h"
#include "stream_harness.h"
#include "support/fake_device.h"

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop until the port is open (or closed), stamping the moment the link
// reports it; a negative figure when it did not happen within ten seconds.
double MsUntilPort(TForm1& form, bool open, const QElapsedTimer& since) {
    qint64 at = -1;
    QObject scope;
    QObject::connect(form.link, &SerialLink::portChanged, &scope, [&] {
        if (form.PortOpen() == open && at < 0) {
            at = since.nsecsElapsed();
        }
    });
    RunUntil([&] { return at >= 0; }, 10000);
    return at < 0 ? -1.0 : static_cast<double>(at) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    SetUpApplication();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    ProgramFolder folder;
    BenchEnvironment env;
    auto windows = std::make_unique<AppWindows>();
    TForm1& form = windows->Form1;
    FakeDevice device(folder.File("ttyLINK0"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    form.AutoConnect->setChecked(true);
    form.ComPort->setEditText(QString::fromStdString(device.Path()));
    form.BTConnectClick();
    if (!form.PortOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    std::vector<double> unplug;
    std::vector<double> replug;
    for (int round = 0; round < rounds; ++round) {
        RunFor(200 + 37 * round % 1000);  // a different phase of the check each round
        QElapsedTimer clock;
        clock.start();
        device.Unplug();
        unplug.push_back(MsUntilPort(form, false, clock));
        RunFor(100 + 53 * round % 1000);
        clock.start();
        device.PlugBack();
        replug.push_back(MsUntilPort(form, true, clock));
    }
    std::printf("unplug to port closed: median %.2f ms, worst %.2f ms\n", Median(unplug),
                *std::max_element(unplug.begin(), unplug.end()));
    std::printf("replug to port open:   median %.2f ms, worst %.2f ms\n", Median(replug),
                *std::max_element(replug.begin(), replug.end()));
    return 0;
}
