#include "serial/port_description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How far above the tty the USB device may lie: tty, port, interface, device.
constexpr int kMaxLevelsUp = 6;

// The first line of a sysfs attribute, without its line end and trailing blanks.
std::string Attribute(const fs::path& folder, const char* name) {
    std::ifstream file(folder / name);
    std::string value;
    std::getline(file, value);
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) {
        value.pop_back();
    }
    return value;
}

bool HasFile(const fs::path& folder, const char* name) {
    std::error_code error;
    return fs::is_regular_file(folder / name, error);
}

}  // namespace

std::optional<UsbDetails> ReadUsbDetails(const std::string& ttyClassRoot, const std::string& name) {
    std::error_code error;
    fs::path folder = fs::canonical(fs::path(ttyClassRoot) / name / "device", error);
    if (error) {
        return std::nullopt;
    }
    std::string interfaceNumber;
    for (int level = 0; level < kMaxLevelsUp; ++level) {
        if (HasFile(folder, "idVendor") && HasFile(folder, "idProduct")) {
            return UsbDetails{Attribute(folder, "idVendor"),     Attribute(folder, "idProduct"),
                              Attribute(folder, "manufacturer"), Attribute(folder, "product"),
                              Attribute(folder, "serial"),       interfaceNumber};
        }
        // The interface lies between the port and the device; the nearest one counts.
        if (interfaceNumber.empty() && HasFile(folder, "bInterfaceNumber")) {
            interfaceNumber = Attribute(folder, "bInterfaceNumber");
        }
        if (!folder.has_parent_path() || folder.parent_path() == folder) {
            break;
        }
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::string ByIdLinkFor(const std::string& byIdRoot, const std::string& name) {
    std::error_code error;
    fs::directory_iterator links(byIdRoot, error);
    if (error) {
        return {};
    }
    std::vector<std::string> found;
    for (; links != fs::directory_iterator(); links.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(links->path(), linkError);
        if (!linkError && target.filename() == name) {
            found.push_back(links->path().string());
        }
    }
    if (found.empty()) {
        return {};
    }
    return *std::min_element(found.begin(), found.end());
}

std::string DescribeUsb(const UsbDetails& usb) {
    std::string text = usb.manufacturer;
    if (!usb.product.empty()) {
        text += (text.empty() ? "" : " ") + usb.product;
    }
    if (text.empty()) {
        text = "USB " + usb.vendorId + ":" + usb.productId;
    }
    if (!usb.serial.empty()) {
        text += "  " + usb.serial;
    }
    return text;
}
