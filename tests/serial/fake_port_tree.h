#pragma once
// A look-alike of the kernel's tty class, its device tree and udev's /dev/serial/by-id in
// a temporary folder: USB adapters with their attributes, legacy ports, and the links
// between them laid out as the real ones are (relative links, followed by the program).
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include "serial/port_list.h"
#include "support/temp_dir.h"

class FakePortTree {
  public:
    // ttyClassRoot is where the program reads the tty class (the window's portListRoot).
    FakePortTree(const TempWorkDir& folder, const std::string& ttyClassRoot)
        : tree{ttyClassRoot, folder.File("dev"), folder.File("dev/serial/by-id")},
          devices(folder.File("devices")) {
        std::filesystem::create_directories(tree.ttyClass);
        std::filesystem::create_directories(tree.byId);
    }

    PortTree tree;

    struct Usb {
        std::string busPath;  // the device's folder under devices: "usb1/1-1"
        std::string vendorId;
        std::string productId;
        std::string manufacturer;  // not written when empty
        std::string product;
        std::string serial;
    };

    // A USB device with its attributes.
    void AddUsbDevice(const Usb& usb) {
        const std::filesystem::path folder = std::filesystem::path(devices) / usb.busPath;
        std::filesystem::create_directories(folder);
        Write(folder / "idVendor", usb.vendorId);
        Write(folder / "idProduct", usb.productId);
        WriteIfAny(folder / "manufacturer", usb.manufacturer);
        WriteIfAny(folder / "product", usb.product);
        WriteIfAny(folder / "serial", usb.serial);
    }

    // A tty of interface number interfaceNumber of the USB device at busPath, numbered
    // devNumbers ("188:0"), with a by-id link of that name when it is not empty. A
    // usb-serial tty sits in a port folder under the interface, a CDC-ACM tty's device
    // is the interface itself.
    void AddUsbPort(const std::string& name, const std::string& busPath,
                    const std::string& interfaceNumber, const std::string& devNumbers,
                    const std::string& byIdName, bool usbSerial = true) {
        const std::string interfaceName =
            std::filesystem::path(busPath).filename().string() + ":1." + interfaceNumber;
        const std::filesystem::path interface =
            std::filesystem::path(devices) / busPath / interfaceName;
        std::filesystem::create_directories(interface);
        Write(interface / "bInterfaceNumber", interfaceNumber);
        std::filesystem::path device = interface;
        if (usbSerial) {
            device = interface / name;
            std::filesystem::create_directories(device);
        }
        AddTty(name, device, devNumbers);
        if (!byIdName.empty()) {
            std::filesystem::create_symlink("../../" + name,
                                            std::filesystem::path(tree.byId) / byIdName);
        }
    }

    // A legacy port on the board; uartType as its "type" file ("0": no UART behind it).
    void AddLegacyPort(const std::string& name, const std::string& uartType) {
        const std::filesystem::path device = std::filesystem::path(devices) / "platform/serial8250";
        std::filesystem::create_directories(device);
        AddTty(name, device, "4:64");
        Write(std::filesystem::path(tree.ttyClass) / name / "type", uartType);
    }

    // The tty is gone, with its by-id links, as when an adapter is pulled.
    void RemovePort(const std::string& name) {
        std::filesystem::remove_all(std::filesystem::path(tree.ttyClass) / name);
        for (const auto& link : std::filesystem::directory_iterator(tree.byId)) {
            if (std::filesystem::read_symlink(link.path()).filename() == name) {
                std::filesystem::remove(link.path());
            }
        }
    }

    // The device numbers of a node, as the tty class's "dev" file writes them.
    static std::string DevNumbersOf(const std::string& path);

    const std::string devices;

  private:
    void AddTty(const std::string& name, const std::filesystem::path& device,
                const std::string& devNumbers) {
        const std::filesystem::path entry = std::filesystem::path(tree.ttyClass) / name;
        std::filesystem::create_directories(entry);
        std::filesystem::create_symlink(std::filesystem::relative(device, entry), entry / "device");
        Write(entry / "dev", devNumbers);
    }
    static void Write(const std::filesystem::path& file, const std::string& value) {
        WriteFileBytes(file.string(), value + "\n");
    }
    static void WriteIfAny(const std::filesystem::path& file, const std::string& value) {
        if (!value.empty()) {
            Write(file, value);
        }
    }
};

inline std::string FakePortTree::DevNumbersOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return std::to_string(::major(info.st_rdev)) + ":" + std::to_string(::minor(info.st_rdev));
}
