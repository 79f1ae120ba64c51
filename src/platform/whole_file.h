#pragma once
// Files of fixed-size records, read and written whole. Only regular files are read or
// replaced: a directory, a named pipe or a device under the name is refused before it
// is opened, so nothing can block the program or be written into. A file is written to
// a temporary file beside it and renamed over the old one only once the write has fully
// succeeded, so a full disk or a crash never leaves a damaged file behind; a symbolic
// link is followed, so the file it points to is replaced and the link stays.
#include <sys/types.h>

#include <cstddef>
#include <functional>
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

// Reads a regular file whole. A file larger than limit fails as too large and leaves
// bytes empty: its size is asked before anything is read, and reading stops once past
// the limit, so a file that grew meanwhile is refused as well.
FileError ReadWholeFile(const std::string& path, size_t limit, std::string& bytes);

// Reads a regular file from its start, handing each piece read to take in order, until
// the file ends or take returns false; for a reader that needs only the file's start or
// takes a file of any size as it comes. A read that fails ends it with the system's
// error, the bytes read before it handed on.
FileError ReadFileInPieces(const std::string& path,
                           const std::function<bool(std::string_view)>& take);

// Replaces the file with exactly these bytes, creating it where it is missing; an
// existing file keeps its permissions, and one this user may not write is refused
// (EACCES), as writing into it would be, however open its folder.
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
