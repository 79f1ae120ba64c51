#pragma once
// A failed file operation as the user is told of it: the system's text for the error on
// the first line, then a line that names the file, says what was being done and, where
// the system's text does not tell it, why the file could not be used.
#include <QString>
#include <cstddef>
#include <string>

enum class FileAction { Read, Write };

// What stands under a file's name.
enum class FileKind { Regular, Directory, Fifo, Device, Socket, Other };

struct FileError {
    int error = 0;  // the errno that stands for the failure; 0: no failure
    FileAction action = FileAction::Read;
    std::string path;
    // Set for a file that ends before the data it must hold.
    bool tooShort = false;
    size_t size = 0;
    size_t needed = 0;
    // Set for a file larger than the program reads or writes: `size` bytes where `limit`
    // are the most.
    bool tooLarge = false;
    size_t limit = 0;
    // Not Regular for something other than a regular file under the name.
    FileKind kind = FileKind::Regular;

    bool Failed() const { return error != 0; }
};

// A failed system call on the file.
FileError SystemFailure(int error, FileAction action, std::string path);
// A file of `size` bytes where `needed` bytes were to be read; reported as EIO.
FileError TooShort(std::string path, size_t size, size_t needed);
// A file of `size` bytes where at most `limit` are read or written; reported as EFBIG.
FileError TooLarge(FileAction action, std::string path, size_t size, size_t limit);
// Something other than a regular file under the name: EISDIR for a directory, EINVAL
// for anything else, as the system has no error of its own for refusing those.
FileError NotRegular(FileAction action, std::string path, FileKind kind);

// The kind of file that a stat mode describes.
FileKind KindOfMode(unsigned mode);

// The message box text: the system's text, a line break, the file and what failed.
QString FileErrorText(const FileError& failure);
