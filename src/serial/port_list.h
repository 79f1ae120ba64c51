#pragma once
// The serial ports the system knows, and how a name typed or stored maps to a device.
#include <optional>
#include <string>
#include <vector>

#include "serial/port_description.h"
#include "serial/tty_class.h"

// Where ports are looked up: the kernel's tty class, the folder of device nodes, and
// udev's stable names of USB adapters. Tests point all three at a tree of their own.
struct PortTree {
    std::string ttyClass = kTtyClassRoot;
    std::string dev = "/dev";
    std::string byId = "/dev/serial/by-id";
};

// One port of the list: its device path and what is known of it.
struct PortEntry {
    std::string path;               // devRoot + "/" + name: what the field holds and the open uses
    std::string name;               // the tty class entry: ttyUSB0
    std::string byIdPath;           // the stable name under /dev/serial/by-id, empty when none
    std::optional<UsbDetails> usb;  // for a USB adapter or board

    friend bool operator==(const PortEntry&, const PortEntry&) = default;
};

// The tty devices of the tree's tty class that have a "device" link, as paths under its
// dev folder, in natural order (ttyACM0, ttyS0, ttyUSB2, ttyUSB10), each with its stable
// name and USB details. Legacy ttyS ports with no UART behind them (sysfs "type" 0) are
// left out. An unreadable or missing tty class gives an empty list.
std::vector<PortEntry> ListPorts(const PortTree& tree);
// The port that the device node at path is (followed through links, by its device
// numbers), with what is known of it; nothing when path names no device of the tty
// class. The entry's path is path itself.
std::optional<PortEntry> PortEntryForPath(const std::string& path, const PortTree& tree);

// What is known of the port besides its path: what it is and its stable name,
// "FTDI FT232R USB UART  A50285BI  /dev/serial/by-id/usb-FTDI_...-if00-port0"; empty for
// a port nothing is known of.
std::string PortDetails(const PortEntry& entry);

// The device path for a port name: a path with a slash stays as it is; "COMn" (any case)
// is /dev/ttyS(n-1); any other name is a device under /dev. Empty stays empty.
std::string DevicePathForName(const std::string& name);
