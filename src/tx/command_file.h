#pragma once
// Command files: text, one command per line, in the encoding its author wrote for the
// device: the lines are kept as their bytes and go out as they are
// (tx/outgoing_command.h). A line ends at a line feed, with or without a carriage return
// before it; any other byte (a lone CR, a NUL) is part of the line, and a last line
// without a line end counts as a line. At most 500 lines are read; a line of 255
// characters or more is counted but not listed. Reading also stops after the file's
// first mebibyte: 500 listed lines take at most an eighth of it, so only a file of long
// lines (or of one line with no end, many gigabytes of it) is cut, and the window never
// waits for such a file to be read to its end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

constexpr int kMaxCommandFileLines = 500;
// The shortest line that is read and counted but not listed.
constexpr size_t kUnlistedLineLength = 255;
// The most bytes of a command file that are read.
constexpr size_t kMaxCommandFileBytes = size_t{1} << 20;

struct CommandFile {
    std::vector<std::string> lines;  // the listed lines, in file order
    int linesRead = 0;               // listed or not
    // The file goes on beyond the bytes that are read, and its 500th line did not end
    // within them. The line the cut falls in is neither listed nor counted: its end,
    // and so its length, is unknown.
    bool cut = false;
    bool Full() const { return linesRead >= kMaxCommandFileLines; }
};

// Reads lines from the bytes as they come, chunk by chunk.
class CommandFileReader {
  public:
    // Takes the next bytes of the file; false once the last line wanted has been read
    // or the bytes go on beyond the most that are read.
    bool Feed(std::string_view bytes);
    // The file has ended: a line without a line end is the last line.
    void Finish();
    const CommandFile& Result() const { return file; }

  private:
    void EndLine();

    CommandFile file;
    std::string line;       // the line so far, kept only while it may still be listed
    size_t lineLength = 0;  // the line's length so far, a CR at its end included
    bool endsInCr = false;
    size_t bytesTaken = 0;
};

// A whole file's bytes, read as a command file.
CommandFile CommandFileFromBytes(std::string_view bytes);

// Reads the command file at path (in the file system's encoding). Only a regular file is
// read: a directory, a named pipe or a device is refused before it is opened, so nothing
// can block the program. At most kMaxCommandFileBytes and one chunk are read, however
// large the file. On a failure `file` holds the lines read before it.
FileError ReadCommandFile(const std::string& path, CommandFile& file);

// What the user is told of a file whose lines were not all read (UTF-8).
std::string BigFileMessage(const CommandFile& file);
