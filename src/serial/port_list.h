#pragma once
// The serial ports the system knows, and how a name typed or stored maps to a device.
#include <string>
#include <vector>

// The tty devices under sysfsRoot (normally /sys/class/tty) that have a "device" link,
// as paths under devRoot, in natural order (ttyACM0, ttyS0, ttyUSB2, ttyUSB10). Legacy
// ttyS ports with no UART behind them (sysfs "type" 0) are left out. An unreadable or
// missing root gives an empty list.
std::vector<std::string> ListSerialPorts(const std::string& sysfsRoot = "/sys/class/tty",
                                         const std::string& devRoot = "/dev");

// The device path for a port name: a path with a slash stays as it is; "COMn" (any case)
// is /dev/ttyS(n-1); any other name is a device under /dev. Empty stays empty.
std::string DevicePathForName(const std::string& name);
