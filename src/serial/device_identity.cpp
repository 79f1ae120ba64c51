#include "serial/device_identity.h"

#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>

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
