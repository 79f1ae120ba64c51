#include "serial/port_holder.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The process id a /proc entry is named after, or 0 for the other entries.
pid_t ProcessId(const std::string& entryName) {
    pid_t pid = 0;
    const char* end = entryName.data() + entryName.size();
    const auto [last, error] = std::from_chars(entryName.data(), end, pid);
    return error == std::errc() && last == end && pid > 0 ? pid : 0;
}

// Whether one of the process's descriptors is open on the device. The links under fd/
// are followed by stat, so each tells the device it is open on.
bool HasDeviceOpen(const fs::path& processFolder, dev_t device) {
    std::error_code error;
    fs::directory_iterator descriptors(processFolder / "fd", error);
    if (error) {
        return false;
    }
    for (; descriptors != fs::directory_iterator(); descriptors.increment(error)) {
        struct stat info {};
        if (::stat(descriptors->path().c_str(), &info) == 0 && S_ISCHR(info.st_mode) &&
            info.st_rdev == device) {
            return true;
        }
    }
    return false;
}

std::string CommandName(const fs::path& processFolder) {
    std::ifstream comm(processFolder / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::vector<PortHolder> FindPortHolders(dev_t device, const std::string& procRoot, pid_t self) {
    std::vector<PortHolder> holders;
    std::error_code error;
    fs::directory_iterator entries(procRoot, error);
    if (error) {
        return holders;
    }
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const pid_t pid = ProcessId(entries->path().filename().string());
        if (pid == 0 || pid == self || !HasDeviceOpen(entries->path(), device)) {
            continue;
        }
        holders.push_back(PortHolder{pid, CommandName(entries->path())});
    }
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}
