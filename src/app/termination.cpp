#include "app/termination.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The signal handler may only write to a descriptor; the event loop reads the other end.
// Both ends never block: a handler that waited for room would hang the program.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    // The code the signal interrupted may be about to read errno.
    const int interruptedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request to close: this one adds nothing.
    const ssize_t written = ::write(signalPipe[0], &byte, 1);
    (void)written;
    errno = interruptedErrno;
}

// Takes every byte that waits: any number of signals asks for one close.
bool TakeSignals(int fd) {
    bool any = false;
    char bytes[64];
    ssize_t n = 0;
    while ((n = ::read(fd, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        any = any || n > 0;
    }
    return any;
}

void Watch(int signal, const struct sigaction& action) {
    if (::sigaction(signal, &action, nullptr) != 0) {
        std::fprintf(stderr, "quillon: cannot watch for %s: %s\n", ::strsignal(signal),
                     std::strerror(errno));
    }
}

}  // namespace

void CloseOnTerminationSignals(QWidget& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        std::perror("quillon: cannot watch for termination signals");
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, fd = signalPipe[1]] {
        if (TakeSignals(fd)) {
            window.close();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Watch(signal, action);
    }
}

namespace {

void Ignore(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) != 0) {
        std::fprintf(stderr, "quillon: cannot ignore %s: %s\n", ::strsignal(signal),
                     std::strerror(errno));
    }
}

}  // namespace

void IgnoreFileSizeSignal() {
    Ignore(SIGXFSZ);
}

void IgnoreBrokenPipeSignal() {
    Ignore(SIGPIPE);
}
