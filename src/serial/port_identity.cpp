#include "serial/port_identity.h"

#include <filesystem>

std::optional<PortIdentity> IdentityOf(const PortEntry& entry) {
    if (!entry.usb) {
        return std::nullopt;
    }
    return PortIdentity{
        entry.byIdPath.empty() ? std::string()
                               : std::filesystem::path(entry.byIdPath).filename().string(),
        entry.usb->vendorId, entry.usb->productId, entry.usb->serial, entry.usb->interfaceNumber};
}

bool SameAdapter(const PortIdentity& a, const PortIdentity& b) {
    // udev makes its links a moment after the device appears: until then only the
    // attributes can say.
    if (!a.byIdName.empty() && !b.byIdName.empty()) {
        return a.byIdName == b.byIdName;
    }
    return a.vendorId == b.vendorId && a.productId == b.productId && a.serial == b.serial &&
           a.interfaceNumber == b.interfaceNumber;
}

std::optional<std::string> ReopenPathFor(const std::string& currentPath,
                                         const std::optional<PortIdentity>& wanted,
                                         const PortTree& tree) {
    if (!wanted) {
        return currentPath;
    }
    const auto isWanted = [&](const PortEntry& entry) {
        const std::optional<PortIdentity> identity = IdentityOf(entry);
        return identity && SameAdapter(*identity, *wanted);
    };
    // A path the user gave as a stable link stays as it is, while it leads to the adapter.
    if (const std::optional<PortEntry> current = PortEntryForPath(currentPath, tree);
        current && isWanted(*current)) {
        return currentPath;
    }
    for (const PortEntry& entry : ListPorts(tree)) {
        if (isWanted(entry)) {
            return entry.path;
        }
    }
    return std::nullopt;
}
