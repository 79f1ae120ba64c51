/*
 * Holds settings text as a list of lines, each with its own line end, so parsing and formatting
 * give back unchanged lines byte for byte, even those without a key. Lookups split a line at its
 * first "="; setting a value rewrites the first line with that key or appends one. Reading and
 * writing move the whole text under one size limit.
 */
#include "app/cfg_extra.h"

#include <cerrno>

#include "platform/single_line.h"
#include "platform/whole_file.h"

namespace {

// The line without its end: the "\n" and one "\r" before it.
std::string_view Content(std::string_view line) {
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
        // A "\r" counts as part of the end only before "\n"; otherwise it stays in the value.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    return line;
}

// The key of a line, or an empty view when the line has no "=".
std::string_view KeyOf(std::string_view line) {
    const std::string_view content = Content(line);
    const size_t equals = content.find('=');
    // "a=b=c" has the key "a" and the value "b=c"; "=x" gives an empty key too.
    return equals == std::string_view::npos ? std::string_view() : content.substr(0, equals);
}

std::string ValueOf(std::string_view line, std::string_view key) {
    // The key must be the line's own, since its length tells where the value starts.
    return std::string(Content(line).substr(key.size() + 1));
}

bool IsKey(std::string_view key) {
    // A key holding "=" would be cut short when looked up and never found again.
    return !key.empty() && key.find('=') == std::string_view::npos && IsSingleLine(key);
}

}  // namespace

CfgExtra CfgExtra::Parse(std::string_view text) {
    CfgExtra extra;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        extra.lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return extra;
}

std::string CfgExtra::Format() const {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    return text;
}

std::string CfgExtra::Get(std::string_view key) const {
    for (const std::string& line : lines) {
        // Without the empty check, an empty key would match the lines that have no "=".
        if (!key.empty() && KeyOf(line) == key) {
            return ValueOf(line, key);
        }
    }
    return {};
}

bool CfgExtra::Has(std::string_view key) const {
    for (const std::string& line : lines) {
        if (!key.empty() && KeyOf(line) == key) {
            return true;
        }
    }
    return false;
}

bool CfgExtra::Set(std::string_view key, std::string_view value) {
    if (!IsKey(key) || !IsSingleLine(value)) {
        return false;
    }
    const std::string content = std::string(key) + "=" + std::string(value);
    for (std::string& existing : lines) {
        if (KeyOf(existing) == key) {
            // Keeps the line's own end: "a=1\r\n" set to 2 becomes "a=2\r\n".
            existing = content + existing.substr(Content(existing).size());
            return true;
        }
    }
    // A last line read without its end gets one before the new line follows it.
    if (!lines.empty() && !lines.back().ends_with('\n')) {
        lines.back() += '\n';
    }
    lines.push_back(content + "\n");
    return true;
}

std::map<std::string, std::string> CfgExtra::Values() const {
    std::map<std::string, std::string> values;
    for (const std::string& line : lines) {
        const std::string_view key = KeyOf(line);
        if (!key.empty()) {
            // Of duplicate keys emplace keeps the first, the one Get returns.
            values.emplace(std::string(key), ValueOf(line, key));
        }
    }
    return values;
}

bool CfgExtra::SetAll(const std::map<std::string, std::string>& values) {
    bool all = true;
    for (const auto& [key, value] : values) {
        // Set stands before "&&", so one refused pair does not stop the later ones.
        all = Set(key, value) && all;
    }
    return all;
}

FileError ReadCfgExtra(const std::string& path, CfgExtra& extra) {
    // Cleared first, so a failed read leaves no earlier lines behind.
    extra = CfgExtra();
    std::string text;
    if (FileError read = ReadWholeFile(path, kCfgExtraMaxSize, text); read.Failed()) {
        // A missing file (or a link to nothing) is a first start, not a failure.
        return read.error == ENOENT ? FileError() : read;
    }
    extra = CfgExtra::Parse(text);
    return {};
}

FileError WriteCfgExtra(const std::string& path, const CfgExtra& extra) {
    const std::string text = extra.Format();
    // Checked before the file is replaced: a larger text could not be read back under the same
    // limit.
    if (text.size() > kCfgExtraMaxSize) {
        return TooLarge(FileAction::Write, path, text.size(), kCfgExtraMaxSize);
    }
    return ReplaceFile(path, text);
}

bool UseKeptPortName(const std::string& recordName, const std::string& keptName) {
    // An empty record name accepts whatever single-line name was kept.
    return keptName.starts_with(recordName) && IsSingleLine(keptName);
}
