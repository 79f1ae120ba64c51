#pragma once
// Ending the program from outside (a logout, kill, Ctrl+C in the starting terminal) goes
// through the main window's close, like the user's, so the history is written, the log
// file closed and the port released.
class QWidget;

// Installs handlers for SIGTERM, SIGINT and SIGHUP that close the given window.
void CloseOnTerminationSignals(QWidget& window);

// A limit on the size of files (ulimit -f) would end the program with SIGXFSZ at the
// first write past it, losing the log's buffered bytes and the history. Ignored, the
// write fails with EFBIG instead and is reported like a full disk.
void IgnoreFileSizeSignal();

// Standard error, or a log file that is a named pipe, may be a pipe whose reader has gone
// ("quillon 2>&1 | head", a launcher that ended); the next write would end the program
// with SIGPIPE before its close saved anything. Ignored, the write fails with EPIPE: a
// diagnostic is lost, a log entry is kept and reported as a full disk's is.
void IgnoreBrokenPipeSignal();
