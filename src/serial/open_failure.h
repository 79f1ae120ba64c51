#pragma once
// What is known about a failed open of a port, gathered right after it failed, so the
// user can be told why: the device missing, held by another program, or not permitted.
#include <string>
#include <vector>

#include "serial/port_holder.h"
#include "serial/port_result.h"

struct OpenFailure {
    PortResult result = PortResult::Failed;
    std::string devicePath;           // file-system bytes
    int error = 0;                    // errno of the failing call, 0 when none was made
    std::vector<PortHolder> holders;  // Busy: the other programs that have the device open
    std::string accessGroup;          // Denied: the group whose members may open the device
    std::string userName;             // Denied: who runs the program

    friend bool operator==(const OpenFailure&, const OpenFailure&) = default;
};

// The group that serial ports belong to on Debian and its relatives.
constexpr const char* kSerialPortGroup = "dialout";

// Gathers what the user needs to know about result for devicePath: the holders of a
// busy device (from procRoot), and for a refused one the group that grants access (the
// device's own group where that group may read and write it, else kSerialPortGroup) and
// the user's name.
OpenFailure DescribeOpenFailure(PortResult result, const std::string& devicePath, int error,
                                const std::string& procRoot = "/proc");
