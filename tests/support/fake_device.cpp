#include "support/fake_device.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "serial/custom_baud.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowSystemError(const std::string& what) {
    throw std::runtime_error("fake device: " + what + ": " + std::strerror(errno));
}

// close_range over [first, last]; true when there is nothing to close or it worked.
bool CloseRange(int first, int last) {
    return first > last ||
           ::close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0;
}

// Closes every descriptor of a forked child except stdin/out/err and the two given,
// using only async-signal-safe calls: the child of a process with a running
// QApplication (and its threads) may do nothing else. Above all the child must not keep
// copies of the master (Unplug would then hang nothing up) or of the program's port.
// fallbackLimit is computed before the fork, for kernels without close_range.
void CloseAllExcept(int keepA, int keepB, int fallbackLimit) {
    const int low = std::min(keepA, keepB);
    const int high = std::max(keepA, keepB);
    const bool closed = CloseRange(3, low - 1) && CloseRange(std::max(3, low + 1), high - 1) &&
                        CloseRange(std::max(3, high + 1), INT_MAX);
    if (!closed) {
        for (int fd = 3; fd < fallbackLimit; ++fd) {
            if (fd != keepA && fd != keepB) {
                ::close(fd);
            }
        }
    }
}

// The body of the holder process: open the port, take the lock, say so, and wait until
// the control pipe is closed. Async-signal-safe calls only, ending in _exit.
[[noreturn]] void HoldPort(const char* path, int readyPipe, int controlPipe) {
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char status = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
    while (::write(readyPipe, &status, 1) < 0 && errno == EINTR) {
    }
    char ignored = 0;
    while (::read(controlPipe, &ignored, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
}

}  // namespace

FakeDevice::FakeDevice(std::string path) : linkPath(std::move(path)) {
    try {
        PlugBack();
    } catch (...) {
        CloseEnds();
        throw;
    }
}

FakeDevice::~FakeDevice() {
    ReleaseOtherProcess();
    CloseEnds();
    ::unlink(linkPath.c_str());
}

void FakeDevice::OpenPseudoTerminal() {
    // Both ends non-blocking: the master is polled, and the marker of WrittenUpToNow goes
    // out through the slave, where a stopped line must not block it.
    line.emplace(true);
}

void FakeDevice::PointLinkAt(const std::string& target) {
    const std::string temporary =
        linkPath + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(plugCount);
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        ThrowSystemError("symlink " + temporary);
    }
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        ThrowSystemError("rename to " + linkPath);
    }
}

void FakeDevice::CloseEnds() {
    line.reset();
}

void FakeDevice::Drain() {
    if (Master() < 0) {
        return;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(Master(), buffer, sizeof buffer);
        if (got > 0) {
            written.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // nothing more waiting (EAGAIN)
        }
    }
}

std::string FakeDevice::Written() {
    Drain();
    return written;
}

bool FakeDevice::WaitForWritten(size_t count, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Drain();
        if (written.size() >= count) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        pollfd readable{Master(), POLLIN, 0};
        ::poll(&readable, Master() >= 0 ? 1 : 0, 5);
    }
}

void FakeDevice::ClearWritten() {
    Drain();
    written.clear();
}

std::string FakeDevice::WrittenUpToNow(int timeoutMs) {
    if (Slave() < 0) {
        throw std::runtime_error("fake device: WrittenUpToNow while unplugged");
    }
    // Written through this object's own slave descriptor, the marker enters the same
    // queue to the master as the program's bytes, behind everything written before it.
    static constexpr std::string_view kMarker = "<fake device: up to here>";
    Drain();
    const size_t searchFrom = written.size();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t sent = 0;
    for (;;) {
        if (sent < kMarker.size()) {
            const ssize_t n = ::write(Slave(), kMarker.data() + sent, kMarker.size() - sent);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                ThrowSystemError("write the marker");
            }
        }
        Drain();
        if (const size_t at = written.find(kMarker, searchFrom); at != std::string::npos) {
            written.erase(at, kMarker.size());  // what came after it stays recorded
            return written.substr(0, at);
        }
        if (Clock::now() >= deadline) {
            throw std::runtime_error("fake device: the marker never came through the line");
        }
        pollfd readable{Master(), POLLIN, 0};
        ::poll(&readable, 1, 5);
    }
}

void FakeDevice::Answer(const std::string& bytes) {
    if (Master() < 0) {
        throw std::runtime_error("fake device: Answer while unplugged");
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::write(Master(), bytes.data() + done, bytes.size() - done);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            ThrowSystemError("write to master");
        }
        if (Clock::now() >= deadline) {
            throw std::runtime_error("fake device: the program takes no more input");
        }
        pollfd writable{Master(), POLLOUT, 0};
        ::poll(&writable, 1, 10);
    }
}

void FakeDevice::StopReading() {
    if (Slave() < 0) {
        throw std::runtime_error("fake device: StopReading while unplugged");
    }
    if (::tcflow(Slave(), TCOOFF) != 0) {
        ThrowSystemError("stop the line");
    }
}

void FakeDevice::ResumeReading() {
    if (Slave() < 0) {
        throw std::runtime_error("fake device: ResumeReading while unplugged");
    }
    if (::tcflow(Slave(), TCOON) != 0) {
        ThrowSystemError("resume the line");
    }
}

void FakeDevice::Unplug() {
    if (Master() < 0) {
        return;
    }
    Drain();  // what the program wrote before stays recorded
    // The link first, so it never reaches the freed number.
    PointLinkAt(linkPath + ".unplugged");
    ++plugCount;
    CloseEnds();
}

void FakeDevice::PlugBack() {
    Unplug();
    OpenPseudoTerminal();
    PointLinkAt(line->SlavePath());
    ++plugCount;
}

struct termios FakeDevice::Termios() const {
    if (Master() < 0) {
        throw std::runtime_error("fake device: Termios while unplugged");
    }
    struct termios attributes {};
    if (::tcgetattr(Master(), &attributes) != 0) {
        ThrowSystemError("tcgetattr");
    }
    return attributes;
}

bool FakeDevice::Exclusive() const {
    if (Slave() < 0) {
        throw std::runtime_error("fake device: Exclusive while unplugged");
    }
    int exclusive = 0;
    if (::ioctl(Slave(), TIOCGEXCL, &exclusive) != 0) {
        ThrowSystemError("TIOCGEXCL");
    }
    return exclusive != 0;
}

uint32_t FakeDevice::BaudRate() const {
    if (Master() < 0) {
        throw std::runtime_error("fake device: BaudRate while unplugged");
    }
    const std::optional<uint32_t> baud = OutputBaud(Master());
    if (!baud) {
        ThrowSystemError("TCGETS2");
    }
    return *baud;
}

void FakeDevice::HoldByOtherProcess() {
    if (holder >= 0) {
        return;
    }
    int ready[2];
    int control[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe");
    }
    if (::pipe2(control, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(ready[0]);
        ::close(ready[1]);
        errno = error;
        ThrowSystemError("pipe");
    }
    // Everything the child needs is prepared before the fork.
    const char* path = linkPath.c_str();
    rlimit files{};
    const int fallbackLimit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536
                                  ? static_cast<int>(files.rlim_cur)
                                  : 65536;
    const pid_t child = ::fork();
    if (child == 0) {
        CloseAllExcept(ready[1], control[0], fallbackLimit);
        HoldPort(path, ready[1], control[0]);
    }
    ::close(ready[1]);
    ::close(control[0]);
    if (child < 0) {
        const int error = errno;
        ::close(ready[0]);
        ::close(control[1]);
        errno = error;
        ThrowSystemError("fork");
    }
    holder = child;
    holderControl = control[1];
    char status = 0;
    pollfd answer{ready[0], POLLIN, 0};
    const bool answered = ::poll(&answer, 1, 10000) == 1 && ::read(ready[0], &status, 1) == 1;
    ::close(ready[0]);
    if (!answered || status != 'y') {
        ReleaseOtherProcess();
        throw std::runtime_error("fake device: the other process could not lock " + linkPath);
    }
}

void FakeDevice::ReleaseOtherProcess() {
    if (holder < 0) {
        return;
    }
    ::close(holderControl);
    int status = 0;
    while (::waitpid(holder, &status, 0) < 0 && errno == EINTR) {
    }
    holder = -1;
    holderControl = -1;
}
