// What each operation asks of the file system:
//   ReadMacroFile     stat; the first 10258000 bytes of a regular file (whole_file.h)
//   RebuildMacroFile  rename of the damaged file to its copy's name, then as below
//   WriteMacroFile    a temporary file beside it, flushed and renamed over it
#include "macros/macro_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/whole_file.h"

MacroFileRead ReadMacroFile(const std::string& path, MacroStore& store) {
    MacroFileRead found;
    if (!PathExists(path)) {
        return found;
    }
    found.existed = true;
    std::string bytes;
    const FileError failure = ReadFileStart(path, kMacroFileSize, bytes);
    if (failure.tooShort) {
        // Fewer than 100 whole records: damaged, whatever the records hold.
        return found;
    }
    if (failure.Failed()) {
        found.failure = failure;
        return found;
    }
    found.state = store.Load(bytes);
    return found;
}

FileError RebuildMacroFile(const std::string& path, const std::string& damagedPath, bool existed,
                           const MacroStore& store) {
    // The name itself is moved: a symbolic link goes aside as it is, still pointing at
    // the damaged file, and the rebuilt library becomes a file of its own.
    if (existed && std::rename(path.c_str(), damagedPath.c_str()) != 0) {
        return SystemFailure(errno, FileAction::Write, damagedPath);
    }
    return WriteMacroFile(path, store);
}

FileError WriteMacroFile(const std::string& path, const MacroStore& store) {
    return ReplaceFile(path, store.FileBytes());
}
