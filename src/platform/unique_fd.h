#pragma once
// The one owner of a file descriptor, and the one loop that writes bytes to one. Header
// only and free of Qt, so the serial port, the log file and the whole-file helper all
// use the same two pieces.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

// Owns one descriptor: move-only, closed when replaced or destroyed. Close() is for the
// places that must know whether the close succeeded (a close can report a failed
// write-back); elsewhere the descriptor is closed on the way out.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.fd, -1));
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }

    // Closes what is held (its result is not wanted here) and takes newFd.
    void Reset(int newFd = -1) {
        if (fd >= 0) {
            (void)::close(fd);
        }
        fd = newFd;
    }
    // Closes what is held: 0, or the errno of the failed close. The descriptor is gone
    // either way.
    int Close() {
        if (fd < 0) {
            return 0;
        }
        const int result = ::close(std::exchange(fd, -1));
        return result == 0 ? 0 : errno;
    }

  private:
    int fd = -1;
};

// What a write of several bytes achieved: how many bytes went, and the errno that stopped
// it (0 when all went).
struct WriteOutcome {
    size_t written = 0;
    int error = 0;
};

// Writes bytes until all have gone or a write fails; an interrupted write is repeated. On
// a non-blocking descriptor a full queue stops it with EAGAIN, the bytes taken so far
// counted. A write that takes nothing without an error counts as EIO.
inline WriteOutcome WriteAll(int fd, std::string_view bytes) {
    WriteOutcome outcome;
    while (outcome.written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + outcome.written, bytes.size() - outcome.written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            outcome.error = n < 0 ? errno : EIO;
            break;
        }
        outcome.written += static_cast<size_t>(n);
    }
    return outcome;
}
