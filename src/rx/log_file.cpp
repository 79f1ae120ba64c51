#include "rx/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::string LogFileName(const QDateTime& local) {
    const QDate date = local.date();
    const QTime time = local.time();
    return "LOG_" + std::to_string(date.year()) + ' ' + std::to_string(date.month()) + ' ' +
           std::to_string(date.day()) + ' ' + std::to_string(time.hour()) + ' ' +
           std::to_string(time.minute()) + ' ' + std::to_string(time.second()) + ".txt";
}

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open(const std::string& path) {
    Close();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        lastError = errno;
        return false;
    }
    buffer.reserve(kBufferSize + 4096);
    return true;
}

bool LogFile::WriteLine(std::string_view entry) {
    if (fd < 0) {
        lastError = EBADF;
        return false;
    }
    buffer.append(entry);
    buffer.append("\r\n");
    return buffer.size() < kBufferSize || Flush();
}

bool LogFile::Flush() {
    if (fd < 0) {
        return buffer.empty();
    }
    size_t written = 0;
    bool ok = true;
    while (written < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.data() + written, buffer.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            lastError = n < 0 ? errno : EIO;
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    buffer.erase(0, written);
    return ok;
}

bool LogFile::Close() {
    if (fd < 0) {
        return true;
    }
    bool ok = Flush();
    buffer.clear();
    if (::close(fd) != 0 && ok) {
        lastError = errno;
        ok = false;
    }
    fd = -1;
    return ok;
}
