#pragma once
// What a path names, decided from its identity alone (its type and device numbers, and
// the kernel's tty class in sysfs) before anything opens it: opening some devices has
// side effects, so only terminals are ever opened as ports.
#include <sys/stat.h>

#include <optional>
#include <string>

#include "serial/tty_class.h"

enum class DeviceKind {
    NotCharacterDevice,  // a file, a folder, a pipe, a socket, a block device
    PseudoTerminal,      // the slave end of a pseudo-terminal (an emulated port)
    Multiplexer,         // the pseudo-terminal multiplexer: opening it makes a new terminal
    OwnTerminal,         // /dev/tty: whatever terminal the opening program runs in
    Terminal,            // a device of the tty class: a serial port, a console
    OtherDevice,         // any other character device (/dev/null, /dev/zero, a disk's raw node)
};

// The kind of the node stat described. The tty class is read from ttyClassRoot (normally
// /sys/class/tty), whose entries each hold the device numbers in a "dev" file ("4:64");
// pseudo-terminals are known by their major numbers and need no sysfs entry.
DeviceKind IdentifyDevice(const struct stat& info, const std::string& ttyClassRoot = kTtyClassRoot);

// The name of the tty class entry (ttyUSB0) whose "dev" file carries these device
// numbers; nothing when none does.
std::optional<std::string> TtyClassEntryFor(dev_t device,
                                            const std::string& ttyClassRoot = kTtyClassRoot);

// Whether a node of this kind may be opened as a port.
bool OpensAsPort(DeviceKind kind);

// The device numbers of the process's controlling terminal, from the seventh field of
// procSelfStat ("tty_nr"); nothing when it has none or the file cannot be read. That
// terminal is no port by whatever name it is reached (/dev/pts/N, /proc/self/fd/0).
std::optional<dev_t> ControllingTerminal(const std::string& procSelfStat = "/proc/self/stat");
