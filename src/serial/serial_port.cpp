// The serial device on termios. What each operation asks of the kernel:
//
//   Open       a name with a NUL inside names nothing; stat, then the device's identity
//              (device_identity.cpp): only a terminal is opened at all, and never
//              the program's own (/proc/self/stat);
//              open O_RDWR|O_NOCTTY|O_NONBLOCK, isatty,
//              flock(LOCK_EX|LOCK_NB), TIOCEXCL, tcgetattr and TCGETS2 (the line as
//              found, kept for Close), tcsetattr (raw), then the modem lines
//   Apply      tcgetattr, tcsetattr TCSANOW; rates outside the standard table then
//              through termios2 (custom_baud.cpp); then tcgetattr and TCGETS2 again,
//              since tcsetattr succeeds when the driver took any one of the settings.
//              Never flushes: it is also the probe.
//   SetModemLines  TIOCMBIS (lines to assert), TIOCMBIC (lines to clear)
//   RequestLowLatency  TIOCGSERIAL, TIOCSSERIAL with ASYNC_LOW_LATENCY added
//   Discard, DiscardOutput, WriteSome, OutputQueued, Write: serial_port_write.cpp
//   QueuedInput FIONREAD
//   Read       read, never waits (O_NONBLOCK, VMIN = VTIME = 0)
//   ErrorCounts  TIOCGICOUNT (serial_icounter_struct: frame, parity, overrun,
//              buf_overrun, brk); drivers without counters answer EINVAL or ENOTTY
//   Close      tcsetattr TCSANOW with the line as found (and TCSETS2 for its custom
//              rate), TIOCNXCL, flock(LOCK_UN), close
#include "serial/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "serial/custom_baud.h"
#include "serial/device_identity.h"

namespace {

// The one place where a failing system call becomes a result.
PortResult ResultForErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return PortResult::NotFound;
        case ENOTTY:
            return PortResult::NotTerminal;
        case EBUSY:
        case EWOULDBLOCK:
            return PortResult::Busy;
        case EACCES:
        case EPERM:
        case EROFS:
            return PortResult::Denied;
        case EINVAL:  // a value handed to the device was refused
            return PortResult::BadSettings;
        case EIO:  // hung up: unplugged, or the other end of an emulated port closed
            return PortResult::Gone;
        default:
            return PortResult::Failed;
    }
}

struct StandardRate {
    uint32_t baud;
    speed_t code;
};

constexpr std::array<StandardRate, 30> kStandardRates{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
}};

std::optional<speed_t> StandardSpeed(uint32_t baud) {
    for (const StandardRate& rate : kStandardRates) {
        if (rate.baud == baud) {
            return rate.code;
        }
    }
    return std::nullopt;
}

// Whether some descriptor of the terminal has set its exclusive flag.
bool HeldExclusively(int fd) {
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

}  // namespace

void MakeRawLine(termios& attributes) {
    ::cfmakeraw(&attributes);
    attributes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR);
    attributes.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | PARENB | PARODD | CMSPAR);
    attributes.c_cflag |= CLOCAL | CREAD;
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
}

bool FrameLine(termios& attributes, const LineSettings& settings) {
    tcflag_t size = 0;
    switch (settings.byteSize) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return false;
    }
    tcflag_t parityBits = 0;
    switch (settings.parity) {
        case NoParity:
            break;
        case OddParity:
            parityBits = PARENB | PARODD;
            break;
        case EvenParity:
            parityBits = PARENB;
            break;
        case MarkParity:  // "sticky" parity: the odd flag then means a bit of 1
            parityBits = PARENB | CMSPAR | PARODD;
            break;
        case SpaceParity:
            parityBits = PARENB | CMSPAR;
            break;
        default:
            return false;
    }
    bool twoStopBits = false;
    switch (settings.stopBits) {
        case OneStopBit:
            break;
        case TwoStopBits:
            twoStopBits = true;
            break;
        case OneAndHalfStopBits:
            // A UART sends one and a half stop bits when asked for two with 5 data bits;
            // with more data bits there is no such setting, and the line is refused.
            if (settings.byteSize != 5) {
                return false;
            }
            twoStopBits = true;
            break;
        default:
            return false;
    }
    attributes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    attributes.c_cflag |= size | parityBits;
    if (twoStopBits) {
        attributes.c_cflag |= CSTOPB;
    }
    // Without INPCK a byte with a parity or framing error reaches the program as it
    // came; with INPCK alone it would become a NUL, and PARMRK would add marker bytes.
    // IGNPAR drops it instead: the driver's error counters tell of it.
    if (parityBits != 0) {
        attributes.c_iflag |= INPCK | IGNPAR;
    } else {
        attributes.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR);
    }
    return true;
}

bool ControlFlow(termios& attributes, FlowControl flow) {
    switch (flow) {
        case FlowControl::None:
            attributes.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
            attributes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
            return true;
        case FlowControl::RtsCts:
            attributes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
            attributes.c_cflag |= CRTSCTS;
            return true;
        case FlowControl::XonXoff:
            attributes.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
            // Only DC3 stops the output and only DC1 restarts it (no IXANY), the
            // characters set here since raw mode leaves them as they were.
            attributes.c_iflag &= ~static_cast<tcflag_t>(IXANY);
            attributes.c_iflag |= IXON | IXOFF;
            attributes.c_cc[VSTART] = 0x11;
            attributes.c_cc[VSTOP] = 0x13;
            return true;
    }
    return false;
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() {
    Close();
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd(std::move(other.fd)),
      lastErrno(other.lastErrno),
      exclusiveTaken(std::exchange(other.exclusiveTaken, false)),
      originalLine(std::move(other.originalLine)),
      originalSpeeds(other.originalSpeeds),
      readBack(std::exchange(other.readBack, {})) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
    if (this != &other) {
        Close();
        fd = std::move(other.fd);
        lastErrno = other.lastErrno;
        exclusiveTaken = std::exchange(other.exclusiveTaken, false);
        originalLine = std::move(other.originalLine);
        originalSpeeds = other.originalSpeeds;
        readBack = std::exchange(other.readBack, {});
    }
    return *this;
}

bool SerialPort::TakeExclusive() {
    exclusiveTaken = ::ioctl(fd.Get(), TIOCEXCL) == 0;
    return exclusiveTaken;
}

PortResult SerialPort::Fail(int error) {
    lastErrno = error;
    return ResultForErrno(error);
}

PortResult SerialPort::Open(const std::string& devicePath, const std::string& ttyClassRoot,
                            ModemLines lines) {
    Close();
    // The system ends a path at its first NUL: a name with one inside would open the
    // device its first part names, not the one asked for, and no such name exists.
    if (devicePath.find('\0') != std::string::npos) {
        return Fail(ENOENT);
    }
    // Only a terminal is opened at all, decided from what the node is: a mistyped path
    // naming a file is never touched, and no other device sees an open (some act on it).
    // Should the path change between this check and the open, the open still neither
    // creates nor truncates, and isatty below refuses what it got.
    struct stat info {};
    if (::stat(devicePath.c_str(), &info) != 0) {
        return Fail(errno);
    }
    if (!OpensAsPort(IdentifyDevice(info, ttyClassRoot)) ||
        ControllingTerminal() == std::optional<dev_t>(info.st_rdev)) {
        return Fail(ENOTTY);
    }
    const int opened = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        return Fail(errno);
    }
    fd.Reset(opened);
    PortResult result = PortResult::Ok;
    termios attributes{};
    if (!::isatty(fd.Get())) {
        result = Fail(ENOTTY);
    } else if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        // The lock is what keeps other programs out: TIOCEXCL does not stop root.
        result = Fail(errno);
    } else if (HeldExclusively(fd.Get())) {
        // Another program took the terminal with TIOCEXCL alone; as root the open got
        // past it, but the port is that program's.
        result = Fail(EBUSY);
    } else if (!TakeExclusive()) {
        result = Fail(errno);
    } else if (::tcgetattr(fd.Get(), &attributes) != 0) {
        result = Fail(errno);
    } else {
        // From here on the line is changed: Close, also that of a failure below, sets it
        // back as it was found.
        originalLine = std::make_unique<termios>(attributes);
        originalSpeeds = ReadSpeeds(fd.Get()).value_or(LineSpeeds{});
        MakeRawLine(attributes);
        if (::tcsetattr(fd.Get(), TCSANOW, &attributes) != 0) {
            result = Fail(errno);
        }
    }
    if (result == PortResult::Ok) {
        // Linux raises DTR and RTS on open; only the lines asked for stay raised, and
        // those are never dropped in between (a board may reset on a DTR edge).
        result = SetModemLines(lines);
    }
    if (result != PortResult::Ok) {
        const int error = lastErrno;
        Close();
        lastErrno = error;
        return result;
    }
    lastErrno = 0;
    return PortResult::Ok;
}

PortResult SerialPort::Apply(const LineSettings& settings) {
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    termios attributes{};
    if (::tcgetattr(fd.Get(), &attributes) != 0) {
        return Fail(errno);
    }
    MakeRawLine(attributes);
    if (settings.baudRate == 0 || !FrameLine(attributes, settings) ||
        !ControlFlow(attributes, settings.flowControl)) {
        return Fail(EINVAL);
    }
    const std::optional<speed_t> standard = StandardSpeed(settings.baudRate);
    if (standard) {
        // Clears a custom rate left by termios2, input speed field included.
        attributes.c_cflag &= ~static_cast<tcflag_t>(CIBAUD);
        if (::cfsetispeed(&attributes, *standard) != 0 ||
            ::cfsetospeed(&attributes, *standard) != 0) {
            return Fail(EINVAL);
        }
    }
    // Without a standard code the speed bits stay as they are here (a custom rate set
    // before stays in force), and termios2 sets the rate just after.
    if (::tcsetattr(fd.Get(), TCSANOW, &attributes) != 0) {
        return Fail(errno);
    }
    if (!standard && !SetCustomBaud(fd.Get(), settings.baudRate)) {
        return Fail(errno);
    }
    // tcsetattr answers Ok when the driver took any of the settings, and a driver keeps
    // its own value for what it cannot do; only the line read back says what holds.
    termios inForce{};
    if (::tcgetattr(fd.Get(), &inForce) != 0) {
        return Fail(errno);
    }
    readBack = CompareReadBack(attributes, settings.baudRate, inForce, OutputBaud(fd.Get()));
    return PortResult::Ok;
}

PortResult SerialPort::SetModemLines(ModemLines lines) {
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    const int dtr = TIOCM_DTR;
    const int rts = TIOCM_RTS;
    const int raise = (lines.dtr ? dtr : 0) | (lines.rts ? rts : 0);
    const int drop = (lines.dtr ? 0 : dtr) | (lines.rts ? 0 : rts);
    // Pseudo-terminals have no modem lines and answer ENOTTY or EINVAL.
    const auto tolerated = [](int error) { return error == ENOTTY || error == EINVAL; };
    if (raise != 0 && ::ioctl(fd.Get(), TIOCMBIS, &raise) != 0 && !tolerated(errno)) {
        return Fail(errno);
    }
    if (drop != 0 && ::ioctl(fd.Get(), TIOCMBIC, &drop) != 0 && !tolerated(errno)) {
        return Fail(errno);
    }
    return PortResult::Ok;
}

PortResult SerialPort::RequestLowLatency() {
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    serial_struct info{};
    if (::ioctl(fd.Get(), TIOCGSERIAL, &info) != 0) {
        return Fail(errno);
    }
    if ((info.flags & ASYNC_LOW_LATENCY) != 0) {
        return PortResult::Ok;
    }
    // Everything else is handed back as the driver gave it: a user may change only the
    // flags of the user mask, this among them.
    info.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd.Get(), TIOCSSERIAL, &info) != 0) {
        return Fail(errno);
    }
    return PortResult::Ok;
}

int SerialPort::QueuedInput() const {
    int waiting = 0;
    if (!fd.IsOpen() || ::ioctl(fd.Get(), FIONREAD, &waiting) != 0) {
        return -1;
    }
    return waiting;
}

int SerialPort::Read(char* buffer, int size) {
    if (!fd.IsOpen() || size <= 0) {
        return 0;
    }
    const ssize_t got = ::read(fd.Get(), buffer, static_cast<size_t>(size));
    if (got < 0) {
        lastErrno = errno;
        return 0;
    }
    return static_cast<int>(got);
}

PortResult SerialPort::ErrorCounts(LineErrorCounts& counts) {
    if (!fd.IsOpen()) {
        return Fail(EBADF);
    }
    serial_icounter_struct icount{};
    if (::ioctl(fd.Get(), TIOCGICOUNT, &icount) != 0) {
        return Fail(errno);
    }
    // The kernel's counters are ints that run on past INT_MAX: unsigned, they keep rising.
    counts.framing = static_cast<uint32_t>(icount.frame);
    counts.parity = static_cast<uint32_t>(icount.parity);
    counts.overrun = static_cast<uint32_t>(icount.overrun);
    counts.bufferOverrun = static_cast<uint32_t>(icount.buf_overrun);
    counts.breaks = static_cast<uint32_t>(icount.brk);
    return PortResult::Ok;
}

void SerialPort::RestoreLine() {
    if (!originalLine) {
        return;
    }
    // Now, not after a drain: a line that takes no more bytes must not hold the close.
    // A device gone away refuses it, and there is nothing left to set back.
    if (::tcsetattr(fd.Get(), TCSANOW, originalLine.get()) == 0 && originalSpeeds.custom) {
        RestoreSpeeds(fd.Get(), originalSpeeds);
    }
    originalLine.reset();
}

void SerialPort::Close() {
    readBack = {};
    if (!fd.IsOpen()) {
        return;
    }
    // Still exclusive and locked meanwhile, so no other program sees the line half set.
    RestoreLine();
    // The exclusive flag belongs to the terminal, not to this descriptor: it would
    // outlive the close wherever something else keeps the terminal open. Only a flag
    // this object set is cleared, never another holder's.
    if (exclusiveTaken) {
        ::ioctl(fd.Get(), TIOCNXCL);
        exclusiveTaken = false;
    }
    ::flock(fd.Get(), LOCK_UN);
    fd.Reset();
}
