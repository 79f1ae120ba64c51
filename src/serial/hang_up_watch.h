#pragma once
// Notices the moment the port's descriptor hangs up: a USB adapter unplugged, or an
// emulated port whose other end has closed. The kernel then reports the hang-up on every
// poll of the descriptor (and a read fails with EIO or finds the end), so the connection
// control need not wait for its once-a-second probe to find out.
#include <QObject>
#include <functional>

class QSocketNotifier;

// True when a poll of fd, without waiting, reports a hang-up or an error: a terminal in
// that state never delivers another byte.
bool DescriptorHungUp(int fd);

class HangUpWatch : public QObject {
  public:
    // onHangUp runs from the event loop, never from inside the notifier's own signal, so
    // it may close the port and watch another descriptor.
    HangUpWatch(QObject* parent, std::function<void()> onHangUp);

    // Watches fd from now on; -1 watches nothing. A hang-up is reported once per Watch,
    // and a report still queued when Watch is called again is dropped: it was of the old
    // descriptor, and must not close a port opened since.
    void Watch(int fd);
    int Watched() const { return fd; }

  private:
    void Activated();

    std::function<void()> onHangUp;
    QSocketNotifier* notifier = nullptr;
    int fd = -1;
    unsigned watchCount = 0;  // which Watch a queued report belongs to
};
