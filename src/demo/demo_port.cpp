/*
 * Keeps a pseudo-terminal behind a symbolic link: the demo reads and writes the master end without
 * waiting, and another program opens the slave end through the link. Plugging back makes the
 * terminal ready before the link points at it; unplugging moves the link away before the ends are
 * closed. A descriptor of -1 stands for unplugged, and reading and writing then do nothing.
 */
#include "demo/demo_port.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Reads errno, so callers that clean up first save it and put it back.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// More unread bytes than this are old data (a few seconds of NMEA sentences).
constexpr int kStaleInputBytes = 1024;

}  // namespace

DemoPort::DemoPort(std::string path) : linkPath(std::move(path)) {
    struct stat status {};
    // lstat looks at the link itself, so one that leads nowhere, such as a link left by a run that
    // was killed, is still accepted and replaced.
    if (::lstat(linkPath.c_str(), &status) == 0 && !S_ISLNK(status.st_mode)) {
        throw std::runtime_error(linkPath + " exists and is no symbolic link; not replaced");
    }
    PlugBack();
}

DemoPort::~DemoPort() {
    CloseEnds();
    ::unlink(linkPath.c_str());
}

void DemoPort::PointLinkAt(const std::string& target) {
    // A link under a temporary name renamed over the old one: the link never vanishes.
    const std::string temporary =
        linkPath + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(generation++);
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        Fail("cannot make the link " + temporary);
    }
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        Fail("cannot make the link " + linkPath);
    }
}

void DemoPort::CloseEnds() {
    for (int* fd : {&master, &slave}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    devicePath.clear();
}

void DemoPort::Unplug() {
    if (master < 0) {
        return;
    }
    // The link first, so it never reaches another terminal that gets the freed number.
    PointLinkAt(linkPath + ".unplugged");
    CloseEnds();
}

void DemoPort::PlugBack() {
    Unplug();
    // Raw, so the terminal neither echoes the device's bytes back to it nor changes line ends
    // before a program sets its own mode.
    struct termios raw {};
    ::cfmakeraw(&raw);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        master = slave = -1;
        Fail("cannot make a pseudo-terminal");
    }
    for (const int fd : {master, slave}) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    char name[128] = {};
    // Read and Write rely on O_NONBLOCK to return when nothing waits or the line is full; without
    // it they would stall the demo's loop.
    if (::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        const int error = errno;
        CloseEnds();
        errno = error;
        Fail("cannot prepare the pseudo-terminal");
    }
    devicePath = name;
    PointLinkAt(devicePath);
}

std::string DemoPort::Read() {
    std::string bytes;
    if (master < 0) {
        return bytes;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return bytes;  // nothing more waiting
        }
    }
}

void DemoPort::Write(std::string_view bytes) {
    while (master >= 0 && !bytes.empty()) {
        const ssize_t sent = ::write(master, bytes.data(), bytes.size());
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the line takes no more now
        }
    }
}

void DemoPort::DropStaleInput() {
    int waiting = 0;
    // Bytes written to the master wait in the slave's input queue, so they are counted and flushed
    // there. Exactly 1024 are kept; one more drops them all.
    if (slave >= 0 && ::ioctl(slave, FIONREAD, &waiting) == 0 && waiting > kStaleInputBytes) {
        ::tcflush(slave, TCIFLUSH);
    }
}
