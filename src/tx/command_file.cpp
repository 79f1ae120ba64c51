// What reading a command file asks of the kernel: OpenRegularFile (whole_file.h), then
// read in chunks until the file ends or its last wanted line is read.
#include "tx/command_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/whole_file.h"

bool CommandFileReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (file.Full()) {
            return false;
        }
        if (bytesTaken == kMaxCommandFileBytes) {
            file.cut = true;  // a byte beyond the most that are read
            return false;
        }
        ++bytesTaken;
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
    if (lineLength > 0 && !file.Full() && !file.cut) {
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
    UniqueFd fd;
    if (FileError opened = OpenRegularFile(path, fd); opened.Failed()) {
        return opened;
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
