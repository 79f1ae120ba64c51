#pragma once
// What a port is, read from sysfs by hand: the USB device above a tty names its maker,
// its product and its serial number in plain attribute files (a stable kernel
// interface), and udev's links under /dev/serial/by-id give it a name that survives a
// replug. No library is needed for that, and reading files keeps it testable on a fake
// tree (libudev reads the real /sys only).
#include <optional>
#include <string>

struct UsbDetails {
    std::string vendorId;      // idVendor, four hex digits: "0403"
    std::string productId;     // idProduct: "6001"
    std::string manufacturer;  // may be empty: not every device names itself
    std::string product;
    std::string serial;           // empty when the device has no serial number
    std::string interfaceNumber;  // bInterfaceNumber of the port's interface: "00"

    friend bool operator==(const UsbDetails&, const UsbDetails&) = default;
};

// The USB device that the tty class entry name belongs to: its "device" link followed,
// then up the device tree to the first folder with idVendor and idProduct. Nothing for
// a port that is no USB device (a UART on the board, a pseudo-terminal).
std::optional<UsbDetails> ReadUsbDetails(const std::string& ttyClassRoot, const std::string& name);

// The path of the link under byIdRoot that leads to the device name (udev's links are
// relative, "../../ttyUSB0": the last part of the target is compared), or empty. Of
// several, the first in name order.
std::string ByIdLinkFor(const std::string& byIdRoot, const std::string& name);

// What the port list shows of a USB device: maker and product (or the ids when the
// device names neither), then its serial number: "FTDI FT232R USB UART  A50285BI".
std::string DescribeUsb(const UsbDetails& usb);
