#pragma once
// A pseudo-terminal pair in raw mode: the serial line of the tests and the benchmarks.
// The master end plays the device, the slave end is what the program opens (usually
// through a link). Raw from the start, so nothing written before the program has set its
// own mode is echoed back or translated. Closing the master hangs the slave up, as
// pulling an adapter does.
#include <string>

class PseudoTerminal {
  public:
    // A new pair, both ends close-on-exec (so no child process keeps a copy that would
    // keep a hang-up from happening) and, when asked, non-blocking. Throws
    // std::runtime_error with the system's text when it cannot be opened.
    explicit PseudoTerminal(bool nonBlocking = false);
    // Closes what is still open.
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int Master() const { return master; }
    int Slave() const { return slave; }
    // The slave's device path, /dev/pts/N.
    const std::string& SlavePath() const { return slavePath; }

    // Closes the master: the slave is hung up (reads give nothing, settings fail with
    // EIO). Nothing when it is closed already.
    void HangUp();
    // Closes both ends.
    void Close();

  private:
    int master = -1;
    int slave = -1;
    std::string slavePath;
};
