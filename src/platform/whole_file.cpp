// What each operation asks of the kernel:
//   PathExists    stat (follows links)
//   OpenRegularFile stat, then open(O_RDONLY | O_NONBLOCK | O_NOCTTY) of a regular
//                 file only, fstat again (the name may have changed meanwhile)
//   ReadFileStart OpenRegularFile, read
//   ReadWholeFile OpenRegularFile, fstat (the size first), read
//   ReadFileInPieces OpenRegularFile, read
//   ReplaceFile   lstat/readlink down the chain of links, stat of the final name,
//                 faccessat(W_OK, AT_EACCESS) of an existing one, open(O_CREAT |
//                 O_EXCL) of a temporary file in the final name's folder, fchmod,
//                 write, fsync, close, rename over the final name
//   RemoveStaleTemporaries  the same chain of links, opendir/readdir of the final
//                 name's folder, kill(pid, 0) for each temporary's process, lstat,
//                 unlink
#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>

#include "platform/unique_fd.h"

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// The bytes one read of a file asks for when it is read in pieces.
constexpr size_t kPieceSize = 65536;

// What reading into a buffer achieved: how many bytes came, and the errno that stopped
// it (0 when the buffer was filled or the file ended).
struct ReadOutcome {
    size_t read = 0;
    int error = 0;
};

// Reads the open file from where it stands into [data, data + size) until that is full or
// the file ends; an interrupted read is repeated. The one read loop of this file.
ReadOutcome ReadUpTo(int fd, char* data, size_t size) {
    ReadOutcome outcome;
    while (outcome.read < size) {
        const ssize_t n = ::read(fd, data + outcome.read, size - outcome.read);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            outcome.error = errno;
            break;
        }
        if (n == 0) {
            break;
        }
        outcome.read += static_cast<size_t>(n);
    }
    return outcome;
}

// Hands the rest of the open file to take piece by piece, as ReadFileInPieces does.
FileError ReadPieces(int fd, const std::string& path,
                     const std::function<bool(std::string_view)>& take) {
    std::string piece(kPieceSize, '\0');
    for (;;) {
        const ReadOutcome outcome = ReadUpTo(fd, piece.data(), piece.size());
        if (outcome.read > 0 && !take(std::string_view(piece.data(), outcome.read))) {
            return {};
        }
        if (outcome.error != 0) {
            return SystemFailure(outcome.error, FileAction::Read, path);
        }
        if (outcome.read < piece.size()) {
            return {};
        }
    }
}

// The name that a chain of symbolic links finally stands for; it need not exist (a
// link to nothing says where its file is to be created).
int FollowLinks(std::string path, std::string& target) {
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 && errno != ENOENT) {
            return errno;
        }
        if (!S_ISLNK(info.st_mode)) {  // a file, something else, or nothing yet
            target = path;
            return 0;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) {
            return errno;
        }
        link.resize(static_cast<size_t>(n));
        // A relative link is read from the folder that holds it.
        const size_t slash = path.rfind('/');
        if (!link.starts_with('/') && slash != std::string::npos) {
            link.insert(0, path, 0, slash + 1);
        }
        path = link;
    }
    return ELOOP;
}

// A fresh file beside the target, created exclusively so that nothing else is touched.
int CreateTemporary(const std::string& path, std::string& name, UniqueFd& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryFileName(path, ::getpid(), attempt);
        file.Reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.IsOpen()) {
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Writes the bytes into a temporary file and renames it over the target.
int WriteAndRename(const std::string& target, const struct stat* old, std::string_view bytes) {
    std::string temporary;
    UniqueFd file;
    int error = CreateTemporary(target, temporary, file);
    if (error != 0) {
        return error;
    }
    if (old != nullptr && ::fchmod(file.Get(), old->st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = WriteAll(file.Get(), bytes).error;
    }
    // The data must be on the disk before the rename makes them the file.
    if (error == 0 && ::fsync(file.Get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = file.Close();
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

// A run of decimal digits as a number; false for anything else, and past the type's end.
template <typename Number>
bool ReadDigits(std::string_view text, Number& number) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && stop == text.data() + text.size();
}

// The process whose temporary file the entry of the folder is, for the file named
// base: 0 when the entry is none of its temporaries.
pid_t TemporaryOwner(std::string_view entry, std::string_view base) {
    constexpr std::string_view kSuffix = ".tmp";
    if (entry.size() <= base.size() + 1 + kSuffix.size() || !entry.starts_with(base) ||
        entry[base.size()] != '.' || !entry.ends_with(kSuffix)) {
        return 0;
    }
    const std::string_view numbers =
        entry.substr(base.size() + 1, entry.size() - base.size() - 1 - kSuffix.size());
    const size_t dot = numbers.find('.');
    pid_t pid = 0;
    int attempt = 0;
    if (dot == std::string_view::npos || !ReadDigits(numbers.substr(0, dot), pid) ||
        !ReadDigits(numbers.substr(dot + 1), attempt) || pid <= 0) {
        return 0;
    }
    return pid;
}

// Whether the process has ended. One of another user's still runs (EPERM).
bool ProcessGone(pid_t pid) {
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

}  // namespace

std::string TemporaryFileName(const std::string& target, pid_t pid, int attempt) {
    return target + "." + std::to_string(pid) + "." + std::to_string(attempt) + ".tmp";
}

void RemoveStaleTemporaries(const std::string& path) {
    std::string target;
    if (FollowLinks(path, target) != 0) {
        return;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = TemporaryOwner(entry->d_name, base);
        if (owner == 0 || !ProcessGone(owner)) {
            continue;
        }
        const std::string name =
            slash == std::string::npos ? entry->d_name : folder + entry->d_name;
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(name.c_str());
        }
    }
    ::closedir(entries);
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

FileError OpenRegularFile(const std::string& path, UniqueFd& file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(FileAction::Read, path, KindOfMode(info.st_mode));
    }
    // Without blocking, so that whatever took the name since the stat cannot hang the
    // open; fstat then tells what was really opened.
    file.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    if (::fstat(file.Get(), &info) != 0) {
        const int error = errno;
        file.Reset();
        return SystemFailure(error, FileAction::Read, path);
    }
    if (!S_ISREG(info.st_mode)) {
        file.Reset();
        return NotRegular(FileAction::Read, path, KindOfMode(info.st_mode));
    }
    return {};
}

FileError ReadFileStart(const std::string& path, size_t size, std::string& bytes) {
    UniqueFd file;
    if (FileError opened = OpenRegularFile(path, file); opened.Failed()) {
        return opened;
    }
    bytes.assign(size, '\0');
    const ReadOutcome outcome = ReadUpTo(file.Get(), bytes.data(), size);
    if (outcome.error != 0) {
        return SystemFailure(outcome.error, FileAction::Read, path);
    }
    if (outcome.read < size) {
        return TooShort(path, outcome.read, size);
    }
    return {};
}

FileError ReadWholeFile(const std::string& path, size_t limit, std::string& bytes) {
    bytes.clear();
    UniqueFd file;
    if (FileError opened = OpenRegularFile(path, file); opened.Failed()) {
        return opened;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    const auto size = static_cast<size_t>(info.st_size);
    if (size > limit) {
        return TooLarge(FileAction::Read, path, size, limit);
    }
    std::string text;
    text.reserve(size);
    bool tooLarge = false;
    const FileError failure = ReadPieces(file.Get(), path, [&](std::string_view piece) {
        text.append(piece);
        tooLarge = text.size() > limit;
        return !tooLarge;
    });
    if (failure.Failed()) {
        return failure;
    }
    if (tooLarge) {
        return TooLarge(FileAction::Read, path, text.size(), limit);
    }
    bytes = std::move(text);
    return {};
}

FileError ReadFileInPieces(const std::string& path,
                           const std::function<bool(std::string_view)>& take) {
    UniqueFd file;
    if (FileError opened = OpenRegularFile(path, file); opened.Failed()) {
        return opened;
    }
    return ReadPieces(file.Get(), path, take);
}

FileError ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string target;
    int error = FollowLinks(path, target);
    if (error != 0) {
        return SystemFailure(error, FileAction::Write, path);
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return SystemFailure(errno, FileAction::Write, path);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return NotRegular(FileAction::Write, path, KindOfMode(old.st_mode));
    }
    // The rename needs only the folder's permission: a file its owner made read-only
    // would be replaced behind that permission's back. It is refused as a write into it
    // would be (a privileged user's write goes through).
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return SystemFailure(errno, FileAction::Write, path);
    }
    error = WriteAndRename(target, exists ? &old : nullptr, bytes);
    if (error != 0) {
        return SystemFailure(error, FileAction::Write, path);
    }
    return {};
}
