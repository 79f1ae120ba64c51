#include "serial/device_identity.h"

#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The kernel's numbers (Documentation/admin-guide/devices.txt).
constexpr unsigned kPtySlaveFirstMajor = 136;  // UNIX98 pseudo-terminal slaves: 136..143
constexpr unsigned kPtySlaveLastMajor = 143;
constexpr unsigned kTtyAuxMajor = 5;  // /dev/tty, /dev/console, /dev/ptmx
constexpr unsigned kOwnTerminalMinor = 0;
constexpr unsigned kPtmxMinor = 2;

}  // namespace

DeviceKind IdentifyDevice(const struct stat& info, const std::string& ttyClassRoot) {
    if (!S_ISCHR(info.st_mode)) {
        return DeviceKind::NotCharacterDevice;
    }
    const unsigned major = ::major(info.st_rdev);
    const unsigned minor = ::minor(info.st_rdev);
    if (major >= kPtySlaveFirstMajor && major <= kPtySlaveLastMajor) {
        return DeviceKind::PseudoTerminal;
    }
    if (major == kTtyAuxMajor && minor == kPtmxMinor) {
        return DeviceKind::Multiplexer;  // listed in the tty class, but no port
    }
    if (major == kTtyAuxMajor && minor == kOwnTerminalMinor) {
        // Also listed, and a terminal: the shell's or the terminal window's the program
        // was started from, which raw mode and the lock would take from the user.
        return DeviceKind::OwnTerminal;
    }
    return TtyClassEntryFor(info.st_rdev, ttyClassRoot) ? DeviceKind::Terminal
                                                        : DeviceKind::OtherDevice;
}

std::optional<std::string> TtyClassEntryFor(dev_t device, const std::string& ttyClassRoot) {
    const std::string wanted =
        std::to_string(::major(device)) + ":" + std::to_string(::minor(device));
    std::error_code error;
    fs::directory_iterator entries(ttyClassRoot, error);
    if (error) {
        return std::nullopt;
    }
    // Incremented with an error code: a range-for would throw where sysfs misbehaves.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::ifstream devFile(entries->path() / "dev");
        std::string numbers;
        if (devFile >> numbers && numbers == wanted) {
            return entries->path().filename().string();
        }
    }
    return std::nullopt;
}

bool OpensAsPort(DeviceKind kind) {
    return kind == DeviceKind::PseudoTerminal || kind == DeviceKind::Terminal;
}

std::optional<dev_t> ControllingTerminal(const std::string& procSelfStat) {
    std::ifstream file(procSelfStat);
    std::string line;
    if (!std::getline(file, line)) {
        return std::nullopt;
    }
    // The command name in parentheses may hold blanks and parentheses itself: the fields
    // are counted from after its last closing one (state, ppid, pgrp, session, tty_nr).
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string state;
    long long parent = 0;
    long long group = 0;
    long long session = 0;
    long long terminal = 0;
    if (!(fields >> state >> parent >> group >> session >> terminal) || terminal <= 0) {
        return std::nullopt;
    }
    // The kernel's encoding of a device number in 32 bits: the minor's low byte, the
    // major's 12 bits, then the rest of the minor.
    const auto number = static_cast<unsigned long long>(terminal);
    const auto major = static_cast<unsigned>((number >> 8) & 0xfff);
    const auto minor = static_cast<unsigned>((number & 0xff) | ((number >> 12) & 0xfff00));
    return ::makedev(major, minor);
}
