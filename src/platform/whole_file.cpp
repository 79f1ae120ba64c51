#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace {

// A fresh file beside the target, created exclusively so that nothing else is touched.
int CreateTemporary(const std::string& path, std::string& name, UniqueFd& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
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

}  // namespace

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

int ReadFileStart(const std::string& path, size_t size, std::string& bytes) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return errno;
    }
    bytes.assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;  // the file ends before the data it must hold
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string temporary;
    UniqueFd file;
    int error = CreateTemporary(path, temporary, file);
    if (error != 0) {
        return error;
    }
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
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
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}
