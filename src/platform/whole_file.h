#pragma once
// Files of fixed-size records, read and written whole. Only regular files are read or
// replaced: a directory, a named pipe or a device under the name is refused before it
// is opened, so nothing can block the program or be written into. A file is written to
// a temporary file beside it and renamed over the old one only once the write has fully
// succeeded, so a full disk or a crash never leaves a damaged file behind; a symbolic
// link is followed, so the file it points to is replaced and the link stays.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/unique_fd.h"

// Whether something stands under the path (a file, or anything else in the way). A
// link to nothing counts as nothing: its file is missing.
bool PathExists(const std::string& path);

// Opens a regular file for reading, without blocking; anything else under the name is
// refused without being opened for reading (checked again after the open, since the
// name may have changed meanwhile).
FileError OpenRegularFile(const std::string& path, UniqueFd& file);

// Reads the first `size` bytes of a regular file. A shorter file fails as too short.
FileError ReadFileStart(const std::string& path, size_t size, std::string& bytes);

// Replaces the file with exactly these bytes, creating it where it is missing; an
// existing file keeps its permissions.
FileError ReplaceFile(const std::string& path, std::string_view bytes);

// The temporary file a replace of the file named target writes first, beside it:
// target + "." + process id + "." + attempt + ".tmp".
std::string TemporaryFileName(const std::string& target, pid_t pid, int attempt);

// Removes what replaces of the file left behind when their process ended before the
// rename (killed or crashed mid-write): the temporary files beside the name path finally
// stands for whose process is gone. The number of this process counts as gone, being
// that of an earlier process: call this before this process replaces the file. Only
// regular files are removed; one that cannot be removed stays (it only takes room).
void RemoveStaleTemporaries(const std::string& path);
