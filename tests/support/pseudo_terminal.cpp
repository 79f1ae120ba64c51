/*
 * Opens a terminal pair, sets the flags on both ends and closes them again. A descriptor of -1
 * marks an end as closed, and closing checks for it, so HangUp, Close and the destructor can
 * follow one another in any order.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowSystemError(const std::string& what) {
    throw std::runtime_error("pseudo-terminal: " + what + ": " + std::strerror(errno));
}

void SetFlags(int fd, bool nonBlocking) {
    if (::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC) != 0) {
        ThrowSystemError("close-on-exec");
    }
    if (nonBlocking && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ThrowSystemError("non-blocking");
    }
}

}  // namespace

PseudoTerminal::PseudoTerminal(bool nonBlocking) {
    // cfmakeraw only adjusts the fields it is given, so they must start zeroed.
    struct termios raw {};
    ::cfmakeraw(&raw);
    char name[128] = {};
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        master = slave = -1;
        ThrowSystemError("openpty");
    }
    slavePath = name;
    try {
        SetFlags(master, nonBlocking);
        SetFlags(slave, nonBlocking);
    } catch (...) {
        // The destructor doesn't run after a throwing constructor; the exception already carries
        // errno's text.
        Close();
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

void PseudoTerminal::HangUp() {
    if (master >= 0) {
        ::close(master);
        master = -1;
    }
}

void PseudoTerminal::Close() {
    HangUp();
    if (slave >= 0) {
        ::close(slave);
        slave = -1;
    }
}
