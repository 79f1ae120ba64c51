#pragma once
// The companion of the settings file, "CfgExtra": the settings the record has no room
// for, as UTF-8 text, one "key=value" a line. Lines this program does not know are
// kept byte for byte, their line ends included, and written back in their place.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cfg_extra_keys.h"
#include "platform/file_error.h"

inline constexpr char kCfgExtraFileName[] = "CfgExtra";
// The largest file read or written. The program's own lines take a few hundred bytes;
// anything near this size is not a file it wrote, and is refused rather than read whole.
inline constexpr size_t kCfgExtraMaxSize = 1024 * 1024;

class CfgExtra {
  public:
    static CfgExtra Parse(std::string_view text);
    std::string Format() const;

    // The value of the first line with the key; empty when there is none.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Replaces the value of the first line with the key, keeping that line's end, or adds
    // a line at the end. A key or value that would not stay on its one line (a line feed,
    // a carriage return or a NUL in it; a key that is empty or holds "=") is refused:
    // nothing changes and false is returned, so no value can ever write a line of its
    // own. Refused, not escaped: every value that can be written reads back as it is,
    // and the lines of earlier files keep their meaning.
    bool Set(std::string_view key, std::string_view value);

    // Every key with the value of its first line, for the readers of a group of keys.
    std::map<std::string, std::string> Values() const;
    // Sets every pair as Set does; false when any was refused (the others are set).
    bool SetAll(const std::map<std::string, std::string>& values);

  private:
    // Each line as read, with its own end ("\n", "\r\n", or none for a last line
    // without one), so that Format gives back the bytes Parse was given.
    std::vector<std::string> lines;
};

// Reads the file into extra. A missing file reads as empty and is no failure (the
// record's own values are used then). Anything else that keeps it from being read
// whole fails and leaves extra empty: something other than a regular file under the
// name, a file that cannot be opened or whose read fails on the way, a file larger than
// kCfgExtraMaxSize (never read: its size is asked first).
FileError ReadCfgExtra(const std::string& path, CfgExtra& extra);
// Replaces the file whole, the crash-safe way; a text larger than kCfgExtraMaxSize is
// refused, so the program never writes a file it would refuse to read.
FileError WriteCfgExtra(const std::string& path, const CfgExtra& extra);

// Whether the start-up shows the full port name kept beside the record instead of the
// record's own: only when it begins with the record's name, so a record written by
// another program or edited by hand wins, and only when it is one line that the port
// box would take. Both in Windows-1251.
bool UseKeptPortName(const std::string& recordName, const std::string& keptName);
