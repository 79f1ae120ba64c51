#pragma once
// Files of fixed-size records, read and written whole. A file is written to a temporary
// file beside it and renamed over the old one only once the write has fully succeeded,
// so a full disk or a crash never leaves a damaged file behind. Failures are returned
// as the errno of the failing call (0 on success), for messages with the system's text.
#include <cstddef>
#include <string>
#include <string_view>

// Whether something exists under the path (a file, or anything else that is in the way).
bool PathExists(const std::string& path);

// Reads the first `size` bytes of a file. A file shorter than that fails with EIO.
int ReadFileStart(const std::string& path, size_t size, std::string& bytes);

// Replaces the file with exactly these bytes; an existing file keeps its permissions.
int ReplaceFile(const std::string& path, std::string_view bytes);
