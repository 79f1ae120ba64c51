/*
 * Connects a main window to a pseudo-terminal through a symbolic link and keeps the Qt event loop
 * turning while data flows. After Start has opened the port, a writer thread can call Send while
 * RunUntil or RunFor handles events on the calling thread.
 */
#include "stream_harness.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QComboBox>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <stdexcept>

StreamDevice::StreamDevice(std::string path) : linkPath(std::move(path)) {
    // A link left at this path would make symlink fail with EEXIST.
    unlink(linkPath.c_str());
    if (symlink(line.SlavePath().c_str(), linkPath.c_str()) != 0) {
        throw std::runtime_error("symlink failed");
    }
}

StreamDevice::~StreamDevice() {
    unlink(linkPath.c_str());
}

void StreamDevice::Send(const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        // A write may take only part: if 1000 of 2048 bytes go, the next pass sends 1048 from
        // offset 1000.
        const ssize_t n = write(line.Master(), bytes + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("write to the pseudo-terminal failed");
        } else {
            pollfd room{line.Master(), POLLOUT, 0};
            poll(&room, 1, 1);
        }
    }
}

bool RunUntil(const std::function<bool()>& condition, int timeoutMs) {
    QEventLoop loop;
    bool met = condition();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            met = true;
            loop.quit();
        }
    });
    // With loop as its context, this timer dies with it, so an early return leaves no late quit
    // behind.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!met) {
        check.start(10);
        loop.exec();
    }
    return met;
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool StreamHarness::Start() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return false;
    }
    form.ComPort->setEditText(QString::fromStdString(device.Path()));
    form.BTConnectClick();
    return form.PortOpen();
}

// Sums all threads, so callers subtract a device writer's share themselves.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
