// What reading a command file asks of the kernel: stat, open(O_RDONLY | O_NONBLOCK |
// O_NOCTTY) of a regular file only, fstat again (the name may have changed meanwhile),
// read in chunks until the file ends or its last wanted line is read.
#include "tx/command_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/unique_fd.h"

bool CommandFileReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (file.Full()) {
            return false;
        }
        if (c == '\n') {
            EndLine();
            continue;
        }
        if (line.size() < kUnlistedLineLength + 1) {  // room for a CR before the LF
            line.push_back(c);
        }
        ++lineLength;
        endsInCr = c == '\r';
    }
    return !file.Full();
}

void CommandFileReader::Finish() {
    if (lineLength > 0 && !file.Full()) {
        endsInCr = false;  // only a CR before a line feed ends a line
        EndLine();
    }
}

void CommandFileReader::EndLine() {
    const size_t length = lineLength - (endsInCr ? 1 : 0);
    if (length < kUnlistedLineLength) {
        line.resize(length);
        file.lines.push_back(std::move(line));
    }
    ++file.linesRead;
    line.clear();
    lineLength = 0;
    endsInCr = false;
}

CommandFile CommandFileFromBytes(std::string_view bytes) {
    CommandFileReader reader;
    if (reader.Feed(bytes)) {
        reader.Finish();
    }
    return reader.Result();
}

FileError ReadCommandFile(const std::string& path, CommandFile& file) {
    file = CommandFile{};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(FileAction::Read, path, KindOfMode(info.st_mode));
    }
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    if (::fstat(fd.Get(), &info) != 0) {
        return SystemFailure(errno, FileAction::Read, path);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(FileAction::Read, path, KindOfMode(info.st_mode));
    }
    CommandFileReader reader;
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            file = reader.Result();
            return SystemFailure(error, FileAction::Read, path);
        }
        if (n == 0) {
            reader.Finish();
            break;
        }
        if (!reader.Feed(std::string_view(chunk.data(), static_cast<size_t>(n)))) {
            break;
        }
    }
    file = reader.Result();
    return {};
}
