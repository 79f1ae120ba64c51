#pragma once
// The macro library's file "CmdConfig": the read and validation at start-up, the
// rebuild of a missing or damaged file (the damaged one moved aside first, so nothing
// the user made is destroyed), and the write of the whole library. Every write replaces
// the file whole (temporary file, flushed, renamed), so a crash or a full disk leaves
// the old file as it was.
#include <string>

#include "macros/macro_store.h"
#include "platform/file_error.h"

// What the read at start-up found.
struct MacroFileRead {
    MacroFileState state = MacroFileState::Damaged;
    // Set when the file could not be read at all (no permission, not a regular file, an
    // input/output error): it is neither damaged nor to be replaced.
    FileError failure;
    // Whether a file stood under the name (a damaged one is moved aside before the
    // rebuild; a missing one has nothing to keep).
    bool existed = false;
};

// Reads the file into the store and validates it: no file, fewer than 100 whole
// records, or a wrong marker in one of the first 100 make it damaged; bytes after the
// 100th record are never read.
MacroFileRead ReadMacroFile(const std::string& path, MacroStore& store);

// Moves the damaged file (if one stood there) to damagedPath, replacing an older copy of
// that name, then writes the store as the new file. A failed move writes nothing.
FileError RebuildMacroFile(const std::string& path, const std::string& damagedPath, bool existed,
                           const MacroStore& store);

// Writes the store's 100 records as the whole file.
FileError WriteMacroFile(const std::string& path, const MacroStore& store);
