/*
 * Loads the record from disk or, when no file stands there, writes the given defaults and leaves
 * existed false, so the caller can tell a first start from a read.
 */
#include "app/settings_file.h"

#include <algorithm>

#include "platform/whole_file.h"

SettingsFileRead LoadSettingsFile(const std::string& path, SettingsRecord& record,
                                  const SettingsRecord& created) {
    SettingsFileRead read;
    if (!PathExists(path)) {
        record = created;
        read.failure = SaveSettingsFile(path, record);
        return read;
    }
    read.existed = true;
    std::string bytes;
    read.failure = ReadFileStart(path, kSettingsRecordSize, bytes);
    // The bytes go through a temporary first, so a failed read leaves the caller's record
    // untouched.
    if (!read.failure.Failed()) {
        std::copy_n(bytes.begin(), kSettingsRecordSize, record.bytes.begin());
    }
    return read;
}

FileError SaveSettingsFile(const std::string& path, const SettingsRecord& record) {
    return ReplaceFile(path, record.View());
}
