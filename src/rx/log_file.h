#pragma once
// The log file: its name, and a writer that puts every entry into the file as it comes,
// one write per entry, so an entry is on file before whatever depends on it happens. A
// failed write keeps the bytes that did not reach the file; they go first with the next
// write (or the close), so nothing is doubled or lost in between.
#include <QDateTime>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

// "LOG_" + year, month, day, hour, minute, second, without leading zeros and separated
// by single blanks, + ".txt".
std::string LogFileName(const QDateTime& local);

class LogFile {
  public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, creating it when it does not exist; an existing
    // file keeps what it holds. False on failure, with LastError() set.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd.IsOpen(); }

    // Writes the entry and CR LF, behind whatever an earlier failure kept. False when
    // the write failed; what did not reach the file is kept.
    bool WriteLine(std::string_view entry);
    // Writes what an earlier failure kept. False on failure; the rest stays kept.
    bool WriteKept();
    // Bytes kept by a failed write.
    size_t Kept() const { return pending.size(); }
    // Writes what was kept and closes. False when that write or the close failed; the
    // file is closed either way.
    bool Close();

    // errno of the last failure.
    int LastError() const { return lastError; }

  private:
    UniqueFd fd;
    int lastError = 0;
    // Kept bytes, then the entry being written; empty between entries unless a write
    // failed.
    std::string pending;
};
