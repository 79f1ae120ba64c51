// Writing to the serial device. What each operation asks of the kernel:
//
//   Discard        tcflush(TCIOFLUSH): drops unsent output and unread input
//   DiscardOutput  tcflush(TCOFLUSH): drops unsent output only
//   WriteSome      write (WriteAll) until the driver takes no more (EAGAIN); never waits
//   OutputQueued   TIOCOUTQ: the bytes the driver holds that have not gone out
//   Write          WriteSome and poll(POLLOUT) until all bytes are taken, then
//                  OutputQueued until the queue is empty; bounded in time as a whole
//
// Discard is not drain: tcflush throws bytes away, tcdrain would wait for them. The wait
// after a write is done by hand (TIOCOUTQ) because tcdrain cannot be bounded.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "serial/serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long bytes take on the line at baud, with 10 bits per byte (start, 8 data, stop).
std::chrono::milliseconds LineTime(uint64_t bytes, uint32_t baud) {
    if (baud == 0) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(bytes * 10 * 1000 / baud);
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000 * 1000));
}

}  // namespace

void SerialPort::Discard() {
    if (fd.IsOpen() && ::tcflush(fd.Get(), TCIOFLUSH) != 0) {
        lastErrno = errno;
    }
}

void SerialPort::DiscardOutput() {
    if (fd.IsOpen() && ::tcflush(fd.Get(), TCOFLUSH) != 0) {
        lastErrno = errno;
    }
}

PortResult SerialPort::WriteSome(std::string_view bytes, size_t& written) {
    written = 0;
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    const WriteOutcome outcome = WriteAll(fd.Get(), bytes);
    written = outcome.written;
    // A full queue is no failure: the rest goes once the line has made room.
    if (outcome.error == 0 || outcome.error == EAGAIN) {
        return PortResult::Ok;
    }
    return Fail(outcome.error);
}

int SerialPort::OutputQueued() const {
    int queued = 0;
    if (!fd.IsOpen() || ::ioctl(fd.Get(), TIOCOUTQ, &queued) != 0) {
        return -1;
    }
    return queued;
}

PortResult SerialPort::Write(const char* data, size_t size, uint32_t baudRate) {
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    // A device that stops taking bytes must not hold the caller for long: the whole
    // write, drain included, ends by this deadline.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(1) + 2 * LineTime(size, baudRate);
    const std::string_view bytes(data, size);
    size_t done = 0;
    while (done < size) {
        size_t written = 0;
        const PortResult result = WriteSome(bytes.substr(done), written);
        if (result != PortResult::Ok) {
            return result;
        }
        done += written;
        if (done == size) {
            break;
        }
        const int left = MillisecondsLeft(deadline);
        if (left <= 0) {
            return Fail(ETIMEDOUT);
        }
        pollfd waiting{fd.Get(), POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, left);
        if (ready < 0 && errno != EINTR) {
            return Fail(errno);
        }
        if (ready > 0 && (waiting.revents & POLLOUT) == 0) {
            // Hung up or in error: there will be no room again.
            return Fail(EIO);
        }
    }
    // All bytes are with the driver; wait until it has sent them, looking again after
    // about the time the bytes still queued take on the line.
    for (;;) {
        const int queued = OutputQueued();
        if (queued < 0) {
            return Fail(errno);  // as the failed query left it
        }
        if (queued == 0) {
            return PortResult::Ok;
        }
        const int left = MillisecondsLeft(deadline);
        if (left <= 0) {
            return Fail(ETIMEDOUT);
        }
        const auto lineTime = static_cast<int>(
            std::min<long long>(LineTime(static_cast<uint64_t>(queued), baudRate).count(), left));
        ::poll(nullptr, 0, std::clamp(lineTime, 1, std::min(left, 100)));
    }
}
