#include "tx/history_file.h"

#include "platform/whole_file.h"

int LoadHistoryFile(const std::string& path, History& history) {
    if (!PathExists(path)) {
        return ReplaceFile(path, EncodeHistory(history));
    }
    std::string bytes;
    const int error = ReadFileStart(path, kHistoryFileSize, bytes);
    if (error == 0) {
        history = DecodeHistory(bytes);
    }
    return error;
}

int SaveHistoryFile(const std::string& path, const History& history) {
    if (!PathExists(path)) {
        return 0;
    }
    return ReplaceFile(path, EncodeHistory(history));
}
