#include "serial/hang_up_watch.h"

#include <poll.h>

#include <QSocketNotifier>
#include <cerrno>

bool DescriptorHungUp(int fd) {
    if (fd < 0) {
        return false;
    }
    pollfd entry{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

HangUpWatch::HangUpWatch(QObject* parent, std::function<void()> onHangUp)
    : QObject(parent), onHangUp(std::move(onHangUp)) {}

void HangUpWatch::Watch(int newFd) {
    if (notifier != nullptr) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    fd = newFd;
    ++watchCount;
    if (fd < 0) {
        return;
    }
    // An exception notifier asks the poll for urgent data only, which a serial terminal
    // never has, while a hang-up is reported whatever was asked: so received bytes never
    // wake it, and it stays on while the receive timer ticks as well as while it rests.
    notifier = new QSocketNotifier(fd, QSocketNotifier::Exception, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [this] { Activated(); });
}

void HangUpWatch::Activated() {
    if (!DescriptorHungUp(fd)) {
        return;
    }
    // The hang-up stays reported on every poll: off at once, so a dead port costs nothing.
    notifier->setEnabled(false);
    QMetaObject::invokeMethod(
        this,
        [this, reported = watchCount] {
            if (reported == watchCount) {
                onHangUp();
            }
        },
        Qt::QueuedConnection);
}
