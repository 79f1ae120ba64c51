#include "serial/open_failure.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The device's group when its members may read and write it and it is no one's private
// group by default (root's); otherwise the usual group of serial ports.
std::string AccessGroup(const std::string& devicePath) {
    struct stat info {};
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    if (::stat(devicePath.c_str(), &info) == 0 && info.st_gid != 0 &&
        (info.st_mode & kGroupReadWrite) == kGroupReadWrite) {
        if (const group* entry = ::getgrgid(info.st_gid)) {
            return entry->gr_name;
        }
    }
    return kSerialPortGroup;
}

std::string UserName() {
    if (const passwd* entry = ::getpwuid(::geteuid())) {
        return entry->pw_name;
    }
    return {};
}

}  // namespace

OpenFailure DescribeOpenFailure(PortResult result, const std::string& devicePath, int error,
                                const std::string& procRoot) {
    OpenFailure failure{result, devicePath, error, {}, {}, {}};
    if (result == PortResult::Busy) {
        struct stat info {};
        if (::stat(devicePath.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
            failure.holders = FindPortHolders(info.st_rdev, procRoot);
        }
    } else if (result == PortResult::Denied) {
        failure.accessGroup = AccessGroup(devicePath);
        failure.userName = UserName();
    }
    return failure;
}
