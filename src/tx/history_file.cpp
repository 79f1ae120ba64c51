/*
 * Moves the history between memory and its file as one whole image of kHistoryFileSize bytes.
 */
#include "tx/history_file.h"

#include "platform/whole_file.h"

FileError LoadHistoryFile(const std::string& path, History& history) {
    if (!PathExists(path)) {
        return ReplaceFile(path, EncodeHistory(history));
    }
    std::string bytes;
    const FileError failure = ReadFileStart(path, kHistoryFileSize, bytes);
    // After a failed read the caller's history stays as it was.
    if (!failure.Failed()) {
        history = DecodeHistory(bytes);
    }
    return failure;
}

FileError SaveHistoryFile(const std::string& path, const History& history) {
    if (!PathExists(path)) {
        return {};
    }
    return ReplaceFile(path, EncodeHistory(history));
}
