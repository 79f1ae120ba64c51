#pragma once
// One open serial device on termios. The object owns the descriptor and the lock and
// releases both when closed or destroyed. Every failing system call is mapped to a
// PortResult in one place (serial_port.cpp), and no operation throws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/unique_fd.h"
#include "serial/custom_baud.h"
#include "serial/device_identity.h"
#include "serial/line_errors.h"
#include "serial/line_readback.h"
#include "serial/line_settings.h"
#include "serial/modem_lines.h"
#include "serial/port_result.h"

struct termios;

// Raw mode on the line: no echo, no line editing, no translation of any byte, no signal
// characters, no flow control of any kind (neither RTS/CTS nor XON/XOFF), the receiver on,
// modem status lines ignored, and reads that return at once (VMIN = VTIME = 0).
void MakeRawLine(termios& attributes);

// Frames the line as settings say: data bits, stop bits and parity. With parity the
// check is on and a byte that fails it (or arrives with a framing error) is dropped, so
// an error never turns into bytes; the driver counts it. Baud rates are not touched
// here. False, with nothing changed, when the line cannot be framed so: data bits
// outside 5..8, one and a half stop bits with other than 5 data bits, an unknown
// stop-bit or parity value.
bool FrameLine(termios& attributes, const LineSettings& settings);

// Sets the flow control: RTS/CTS by the driver, or XON/XOFF (DC1/DC3) both ways; None
// leaves the line as raw mode made it. False, with nothing changed, for an unknown value.
bool ControlFlow(termios& attributes, FlowControl flow);

class SerialPort {
  public:
    SerialPort();
    ~SerialPort();
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing terminal device for reading and writing, exclusively, in raw
    // mode with no flow control, VMIN = VTIME = 0, and sets DTR and RTS as lines says
    // (Linux raises both on open; by default they are cleared). Closes
    // whatever this object held before. Only a pseudo-terminal or a device of the tty
    // class under ttyClassRoot is opened, and never the terminal the program runs in;
    // anything else is refused (NotTerminal) without being opened. A name with a NUL in
    // it is NotFound. A port locked by another program is Busy. On failure nothing stays
    // open, and LastErrno tells the system's error. The line's settings as they were found
    // are kept, and Close puts them back.
    PortResult Open(const std::string& devicePath, const std::string& ttyClassRoot = kTtyClassRoot,
                    ModemLines lines = {});
    // Applies the line settings; also the probe that notices a device gone away (Gone),
    // so it neither flushes nor waits. BadSettings for what no line can be set to (baud
    // rate 0, data bits outside 5..8, one and a half stop bits without 5 data bits),
    // leaving the line as it was; Failed on a closed port. A driver may keep values of its
    // own for settings it cannot do, and still answer Ok: the line is read back after it
    // is set, and ReadBack tells what is in force.
    PortResult Apply(const LineSettings& settings);
    // The settings of the last Apply that succeeded and the line as the driver reported it
    // just after; both empty before one and after Close.
    const LineReadBack& ReadBack() const { return readBack; }
    // Asserts or clears DTR and RTS. A device without modem lines (a pseudo-terminal)
    // answers ENOTTY or EINVAL: that is no failure.
    PortResult SetModemLines(ModemLines lines);
    // Asks the driver to hand on received bytes at once (ASYNC_LOW_LATENCY); the only
    // flag changed, so drivers let users without root ask. Ok when it was set already.
    PortResult RequestLowLatency();
    // Discards everything waiting in both directions (tcflush), unsent and unread.
    void Discard();
    // Discards only the output the device has not sent yet; what it received stays.
    void DiscardOutput();
    // Hands the driver as many bytes as it takes now, never waiting; written says how
    // many went. Ok also when the driver's queue is full and only some or none went.
    PortResult WriteSome(std::string_view bytes, size_t& written);
    // Bytes the driver holds that have not gone out on the line, or -1 when the query
    // fails. A pseudo-terminal always reports 0.
    int OutputQueued() const;
    // Writes all bytes, then waits until the device has sent them; the wait is bounded
    // by about a second plus twice the time the bytes take at baudRate (a second alone
    // when baudRate is 0). Failed with LastErrno() ETIMEDOUT when the bound is reached.
    // Blocks: the window never calls it (its packets go out through WriteSome).
    PortResult Write(const char* data, size_t size, uint32_t baudRate);
    // The number of received bytes waiting, or -1 when the query fails.
    int QueuedInput() const;
    // Reads up to size bytes without waiting; 0 when nothing could be read.
    int Read(char* buffer, int size);
    // The driver's error counters of the line (framing, parity, overruns, breaks), as the
    // kernel counts them since the device was registered. Anything but Ok leaves counts
    // as they were: a driver that keeps none (a pseudo-terminal, many USB adapters)
    // answers EINVAL (BadSettings) or ENOTTY (NotTerminal), a device gone away EIO (Gone).
    PortResult ErrorCounts(LineErrorCounts& counts);
    // Puts the line's settings back as Open found them, so the next program finds the
    // port as it was, then releases the exclusive flag, the lock and the descriptor.
    void Close();

    bool IsOpen() const { return fd.IsOpen(); }
    int Descriptor() const { return fd.Get(); }
    // errno of the last failing call, for messages.
    int LastErrno() const { return lastErrno; }

  private:
    PortResult Fail(int error);
    // Sets the terminal's exclusive flag (TIOCEXCL) and remembers that this object did.
    bool TakeExclusive();
    // Sets the line back as Open found it, when this object saved it.
    void RestoreLine();
    UniqueFd fd;
    int lastErrno = 0;
    bool exclusiveTaken = false;  // this object set the terminal's exclusive flag
    // The line as Open found it: its record and its speeds, custom rates included.
    std::unique_ptr<termios> originalLine;
    LineSpeeds originalSpeeds;
    LineReadBack readBack;
};
