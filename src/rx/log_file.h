#pragma once
// The log file: its name, and a writer that appends entries through a buffer of its
// own. A failed write keeps the bytes that did not reach the file, so a later flush
// writes them in order and nothing is doubled or lost in between.
#include <QDateTime>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

// "LOG_" + year, month, day, hour, minute, second, without leading zeros and separated
// by single blanks, + ".txt".
std::string LogFileName(const QDateTime& local);

class LogFile {
  public:
    // Bytes gathered before they are written.
    static constexpr size_t kBufferSize = 64 * 1024;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, creating it when it does not exist; an existing
    // file keeps what it holds. False on failure, with LastError() set.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd.IsOpen(); }

    // Adds the entry and CR LF; writes to the file once the buffer is full. False when
    // that write failed.
    bool WriteLine(std::string_view entry);
    // Writes everything buffered. False on failure; what was not written stays buffered.
    bool Flush();
    // Flushes and closes. False when the flush or the close failed; the file is closed
    // either way.
    bool Close();

    // errno of the last failure.
    int LastError() const { return lastError; }

  private:
    UniqueFd fd;
    int lastError = 0;
    std::string buffer;
};
