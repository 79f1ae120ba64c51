#pragma once
// The history's file "OldCmd" in the working folder: loaded at start-up (created when
// missing), written back at shut-down only when it still exists.
#include <string>

#include "platform/file_error.h"
#include "tx/history.h"

inline constexpr char kHistoryFileName[] = "OldCmd";

// Fills the history from the file's first 50 records; a missing file is created from
// the history as it stands (empty at start-up). A file shorter than 12800 bytes fails.
FileError LoadHistoryFile(const std::string& path, History& history);

// Rewrites the file with the history if it exists (12800 bytes afterwards); a missing
// file stays missing.
FileError SaveHistoryFile(const std::string& path, const History& history);
