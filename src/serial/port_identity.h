#pragma once
// Which adapter a port is, so that a reopen finds it again under another number
// (ttyUSB0 becoming ttyUSB1 after a replug) and never takes another adapter for it.
#include <optional>
#include <string>

#include "serial/port_list.h"

struct PortIdentity {
    std::string byIdName;  // the stable link's own name, empty when udev made none
    std::string vendorId;
    std::string productId;
    std::string serial;
    std::string interfaceNumber;  // tells apart the ports of one adapter with several

    friend bool operator==(const PortIdentity&, const PortIdentity&) = default;
};

// The identity of a USB port; nothing for any other (a UART, a pseudo-terminal), which
// is reopened by its path alone.
std::optional<PortIdentity> IdentityOf(const PortEntry& entry);

// Whether two identities name the same adapter port: by their stable links where both
// have one, else by vendor, product, serial number and interface. Adapters without a
// serial number cannot be told apart from others of their model.
bool SameAdapter(const PortIdentity& a, const PortIdentity& b);

// The path to reopen for the adapter last opened, which was at currentPath: that path
// while its device is still the same adapter (or when the adapter had no identity),
// else the port of the tree that is that adapter now; nothing while it is away.
std::optional<std::string> ReopenPathFor(const std::string& currentPath,
                                         const std::optional<PortIdentity>& wanted,
                                         const PortTree& tree);
