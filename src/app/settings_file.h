#pragma once
// Reading and writing the settings file "Cfg" as whole records.
#include <string>

#include "app/settings_record.h"
#include "platform/file_error.h"

struct SettingsFileRead {
    FileError failure;
    // The file stood there and its record was read; otherwise it was created.
    bool existed = false;
};

// Reads the first record of an existing file into the record (a file shorter than one
// record fails as too short); a missing file is created holding `created`, which the
// record then holds too.
SettingsFileRead LoadSettingsFile(const std::string& path, SettingsRecord& record,
                                  const SettingsRecord& created);

// Replaces the file with the record as its only record.
FileError SaveSettingsFile(const std::string& path, const SettingsRecord& record);
