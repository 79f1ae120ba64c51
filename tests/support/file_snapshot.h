#pragma once
// What stands under a name, to compare before and after a step that must not touch it:
// the kind, the time of the last change and, for a regular file, the bytes (nothing
// there: mode 0). A link is taken as itself, not as what it points to.
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"

struct Snapshot {
    unsigned mode = 0;
    timespec mtime{};
    std::string bytes;

    static Snapshot Of(const std::string& path) {
        struct stat info {};
        Snapshot s;
        if (::lstat(path.c_str(), &info) == 0) {
            s.mode = info.st_mode;
            s.mtime = info.st_mtim;
            if (S_ISREG(info.st_mode)) {
                s.bytes = ReadFileBytes(path);
            }
        }
        return s;
    }
    bool operator==(const Snapshot& o) const {
        return mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && bytes == o.bytes;
    }
};
