// What reading a command file asks of the kernel: ReadFileInPieces (whole_file.h), until
// the file ends or its last wanted line is read.
#include "tx/command_file.h"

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
    CommandFileReader reader;
    const FileError failure =
        ReadFileInPieces(path, [&reader](std::string_view piece) { return reader.Feed(piece); });
    // Once the reader has stopped taking bytes (its last line read, or the most bytes
    // taken), finishing adds nothing; otherwise the file has ended here.
    if (!failure.Failed()) {
        reader.Finish();
    }
    file = reader.Result();
    return failure;
}

std::string BigFileMessage(const CommandFile& file) {
    if (file.cut) {
        static_assert(kMaxCommandFileBytes == 1 << 20, "the message names the size");
        return "Большой файл: прочитан только его первый мегабайт";
    }
    return "Большой файл";
}
