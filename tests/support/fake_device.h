#pragma once
// A pseudo-terminal behind a symbolic link, standing in for a serial device. The program
// opens the link as it would open /dev/ttyUSB0; the test plays the device on the master
// end: it records what the program wrote, answers, unplugs and plugs back, and can have
// another process hold the port.
//
// What a pseudo-terminal shows of the line: the baud rate (any rate, custom ones
// included), the stop bits and the raw-mode flags reach the device as the program set
// them. The kernel forces 8 data bits and no parity on every pseudo-terminal, so the
// data-bit count the program asks for cannot be seen here.
//
// Bytes the program writes reach the master's own buffer a moment later, moved by the
// kernel in the background, and that buffer holds about 4 KB. Until they are there (or
// read by Written/WaitForWritten), a purge by the program (SerialPort::DiscardOutput,
// done before every send) drops them, as a real line drops bytes not yet sent. A test that
// sends several times and checks all of it should wait for each send's bytes.
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "support/pseudo_terminal.h"

class FakeDevice {
  public:
    // Opens a pseudo-terminal and points linkPath at it (replacing whatever the link
    // pointed at). Throws std::runtime_error on failure.
    explicit FakeDevice(std::string linkPath);
    // Closes everything, removes the link and ends a holder process.
    ~FakeDevice();
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    // The link path: what the program opens.
    const std::string& Path() const { return linkPath; }

    // All bytes the program wrote since the last ClearWritten; reads what is waiting on
    // the master without blocking.
    std::string Written();
    // Waits until at least count bytes have been recorded since the last ClearWritten,
    // or timeoutMs has passed. Qt events are processed meanwhile (when a Qt application
    // exists), so the program's timers go on running, as with QTest::qWaitFor.
    bool WaitForWritten(size_t count, int timeoutMs = 5000);
    void ClearWritten();
    // What Written would give once every byte the program has written by now has come
    // through, however long the kernel takes to move them: a marker written at this end
    // of the line queues behind them, and this returns what came before it. Runs no Qt
    // events meanwhile, so the program writes nothing in between (and no purge of its
    // drops the marker). Throws when unplugged, or when the marker has not come through
    // after timeoutMs (the line stopped).
    std::string WrittenUpToNow(int timeoutMs = 5000);

    // The device sends these bytes to the program. Throws when unplugged.
    void Answer(const std::string& bytes);

    // The device stops taking bytes, as one holding its flow control does: the line
    // takes nothing more from the program (its writes find no room) until ResumeReading,
    // while the device still answers. Done by stopping the terminal's output (tcflow),
    // so nothing piles up in the kernel's buffers meanwhile. Throws when unplugged.
    void StopReading();
    void ResumeReading();

    // Closes the master and this object's own slave descriptor: the program's
    // descriptor is hung up (reads give nothing, Apply fails with EIO). The link then
    // points at a name that never exists, as a device node vanishes when an adapter is
    // pulled; this also keeps the link from reaching another pseudo-terminal that gets
    // the freed number.
    void Unplug();
    // A new pseudo-terminal behind the same link; the link is replaced atomically
    // (a link to the new name under a temporary name, then renamed over it). Unplugs
    // first when still plugged.
    void PlugBack();
    bool IsPlugged() const { return line.has_value(); }

    // The line settings as they are now: termios requests on the master act on the
    // slave, so this works whatever mode the program set. Throws when unplugged.
    struct termios Termios() const;
    // The output speed in baud, custom rates included (termios2). Throws when unplugged.
    uint32_t BaudRate() const;

    // Whether the terminal is in exclusive mode (TIOCEXCL): the mode belongs to the
    // terminal, which this object keeps open, so it outlives the program's descriptor
    // unless the program undoes it. Throws when unplugged.
    bool Exclusive() const;

    // A child process opens the link and takes flock(LOCK_EX), as another program
    // holding the port would; returns once it holds the lock. Throws if it cannot.
    void HoldByOtherProcess();
    // Ends that process and waits for it; nothing when none holds the port.
    void ReleaseOtherProcess();

  private:
    void OpenPseudoTerminal();
    void PointLinkAt(const std::string& target);
    void CloseEnds();
    void Drain();

    // The ends of the line while plugged; -1 when unplugged.
    int Master() const { return line ? line->Master() : -1; }
    int Slave() const { return line ? line->Slave() : -1; }

    std::string linkPath;
    // The line while plugged. Its slave end stays open, so the terminal lives on when the
    // program closes its descriptor: the master then never reads EIO between two opens
    // by the program, and the settings left on the line at a close stay readable.
    std::optional<PseudoTerminal> line;
    std::string written;
    unsigned plugCount = 0;

    pid_t holder = -1;
    int holderControl = -1;  // write end; closing it tells the holder to exit
};
