#pragma once
// The companion of the settings file, "CfgExtra": the settings the record has no room
// for, as UTF-8 text, one "key=value" a line. Lines this program does not know are
// kept as read and written back in their place.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

inline constexpr char kCfgExtraFileName[] = "CfgExtra";
// The full text of the port box (the record keeps only five characters of it).
inline constexpr char kCfgExtraPortKey[] = "port";

class CfgExtra {
  public:
    static CfgExtra Parse(std::string_view text);
    std::string Format() const;

    // The value of the first line with the key; empty when there is none.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Replaces the value of the first line with the key, or adds a line at the end.
    void Set(std::string_view key, std::string_view value);

    // Every key with the value of its first line, for the readers of a group of keys.
    std::map<std::string, std::string> Values() const;
    // Sets every pair as Set does.
    void SetAll(const std::map<std::string, std::string>& values);

  private:
    std::vector<std::string> lines;
};

// Reads the file; a missing or unreadable file reads as empty (it is no error: the
// record's own values are used then).
CfgExtra ReadCfgExtra(const std::string& path);
// Replaces the file whole, the crash-safe way.
FileError WriteCfgExtra(const std::string& path, const CfgExtra& extra);

// Whether the start-up shows the full port name kept beside the record instead of the
// record's own: only when it begins with the record's name, so a record written by
// another program or edited by hand wins. Both in Windows-1251.
bool UseKeptPortName(const std::string& recordName, const std::string& keptName);
