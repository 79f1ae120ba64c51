#include "rx/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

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
    // Never waiting: a named pipe under the name (or behind a link) would hold the
    // window until something reads it, at the open and at every write it cannot take.
    // Without a reader the open fails; a full pipe fails the write, which keeps the
    // bytes, as a full disk does; a reader that leaves fails it with EPIPE (the program
    // ignores SIGPIPE, as it ignores SIGXFSZ). A regular file is not affected.
    fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!fd.IsOpen()) {
        lastError = errno;
        return false;
    }
    return true;
}

bool LogFile::WriteLine(std::string_view entry) {
    if (!fd.IsOpen()) {
        lastError = EBADF;
        return false;
    }
    // One write for the entry and its line end; the string keeps its room between
    // entries, so this allocates only when an entry is longer than any before.
    pending.append(entry);
    pending.append("\r\n");
    return WriteKept();
}

bool LogFile::WriteKept() {
    if (!fd.IsOpen()) {
        return pending.empty();
    }
    const WriteOutcome outcome = WriteAll(fd.Get(), pending);
    pending.erase(0, outcome.written);
    if (outcome.error != 0) {
        lastError = outcome.error;
        return false;
    }
    return true;
}

bool LogFile::Close() {
    if (!fd.IsOpen()) {
        return true;
    }
    bool ok = WriteKept();
    pending.clear();
    const int closeError = fd.Close();
    if (closeError != 0 && ok) {
        lastError = closeError;
        ok = false;
    }
    return ok;
}
