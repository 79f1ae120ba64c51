#pragma once
// Which other processes have a device open: what the user is told when a port is busy.
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

struct PortHolder {
    pid_t pid = 0;
    std::string name;  // the process's command name (/proc/PID/comm), file-system bytes

    friend bool operator==(const PortHolder&, const PortHolder&) = default;
};

// The processes under procRoot (normally /proc), other than self, with a descriptor open
// on the character device numbered device, in order of their process ids. Processes whose
// descriptors cannot be read (another user's, without the rights) are not found.
std::vector<PortHolder> FindPortHolders(dev_t device, const std::string& procRoot = "/proc",
                                        pid_t self = ::getpid());
