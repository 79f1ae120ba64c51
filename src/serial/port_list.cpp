#include "serial/port_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "serial/device_identity.h"
#include "serial/line_settings.h"

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares names so that runs of digits count as numbers: ttyUSB2 before ttyUSB10.
// Equal numbers written with different leading zeros fall back to plain order, so the
// order stays total.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t endA = i;
            size_t endB = j;
            while (endA < a.size() && IsDigit(a[endA])) {
                ++endA;
            }
            while (endB < b.size() && IsDigit(b[endB])) {
                ++endB;
            }
            size_t startA = i;
            size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0') {
                ++startA;
            }
            while (startB + 1 < endB && b[startB] == '0') {
                ++startB;
            }
            const size_t lengthA = endA - startA;
            const size_t lengthB = endB - startB;
            if (lengthA != lengthB) {
                return lengthA < lengthB;
            }
            const int order = a.compare(startA, lengthA, b, startB, lengthB);
            if (order != 0) {
                return order < 0;
            }
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j]) {
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            }
            ++i;
            ++j;
        }
    }
    if (i < a.size() || j < b.size()) {
        return j < b.size();
    }
    return a < b;
}

// A legacy ttyS port whose sysfs "type" reads 0 has no UART behind it (the kernel
// creates a fixed number of them whether or not the hardware exists).
bool IsPhantomLegacyPort(const fs::path& entry, const std::string& name) {
    if (name.rfind("ttyS", 0) != 0) {
        return false;
    }
    std::ifstream typeFile(entry / "type");
    long type = -1;
    if (!(typeFile >> type)) {
        return false;
    }
    return type == 0;
}

// The tty class entries that are serial ports, in natural order.
std::vector<std::string> PortNames(const std::string& sysfsRoot) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(sysfsRoot, error);
    if (error) {
        return {};
    }
    // Incremented with an error code: a range-for would throw where sysfs misbehaves.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        std::error_code statError;
        // A symlink_status, so a device link is enough even where it cannot be followed.
        if (!fs::exists(fs::symlink_status(entry.path() / "device", statError))) {
            continue;
        }
        if (IsPhantomLegacyPort(entry.path(), name)) {
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

PortEntry EntryFor(std::string path, const std::string& name, const PortTree& tree) {
    return PortEntry{std::move(path), name, ByIdLinkFor(tree.byId, name),
                     ReadUsbDetails(tree.ttyClass, name)};
}

}  // namespace

std::vector<PortEntry> ListPorts(const PortTree& tree) {
    std::vector<PortEntry> entries;
    for (const std::string& name : PortNames(tree.ttyClass)) {
        entries.push_back(EntryFor(tree.dev + "/" + name, name, tree));
    }
    return entries;
}

std::optional<PortEntry> PortEntryForPath(const std::string& path, const PortTree& tree) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) {
        return std::nullopt;
    }
    const std::optional<std::string> name = TtyClassEntryFor(info.st_rdev, tree.ttyClass);
    if (!name) {
        return std::nullopt;
    }
    return EntryFor(path, *name, tree);
}

std::string DevicePathForName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        return name;
    }
    // COMn, any case, with n written in digits only: the n-th legacy serial port.
    if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') &&
        (name[1] == 'O' || name[1] == 'o') && (name[2] == 'M' || name[2] == 'm')) {
        const std::string_view digits = std::string_view(name).substr(3);
        if (std::all_of(digits.begin(), digits.end(), IsDigit)) {
            if (const std::optional<uint32_t> number = ParsePositiveNumber(digits)) {
                return "/dev/ttyS" + std::to_string(*number - 1);
            }
        }
    }
    return "/dev/" + name;
}

std::string PortDetails(const PortEntry& entry) {
    std::string details = entry.usb ? DescribeUsb(*entry.usb) : std::string();
    if (!entry.byIdPath.empty()) {
        details += (details.empty() ? "" : "  ") + entry.byIdPath;
    }
    return details;
}
