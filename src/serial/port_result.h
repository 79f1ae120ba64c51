#pragma once
// What an operation on the port came to.

enum class PortResult {
    Ok,
    NotFound,     // no such device
    NotTerminal,  // the path exists but is no terminal device: never written to
    Busy,         // another program holds the port
    Denied,       // no permission
    BadSettings,  // the device refuses the line settings
    Gone,         // the device has gone away (unplugged, other end closed)
    Failed,       // any other failure of a system call
};
