#include "app/cfg_extra.h"

#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"
#include "platform/whole_file.h"

namespace {

// The key of a line, or an empty view when the line has no "=".
std::string_view KeyOf(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

}  // namespace

CfgExtra CfgExtra::Parse(std::string_view text) {
    CfgExtra extra;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        extra.lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return extra;
}

std::string CfgExtra::Format() const {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string CfgExtra::Get(std::string_view key) const {
    for (const std::string& line : lines) {
        if (!key.empty() && KeyOf(line) == key) {
            return line.substr(key.size() + 1);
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

void CfgExtra::Set(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    for (std::string& existing : lines) {
        if (KeyOf(existing) == key) {
            existing = std::move(line);
            return;
        }
    }
    lines.push_back(std::move(line));
}

CfgExtra ReadCfgExtra(const std::string& path) {
    UniqueFd file;
    if (OpenRegularFile(path, file).Failed()) {
        return {};
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return {};  // unreadable: as if it were missing
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return CfgExtra::Parse(text);
}

FileError WriteCfgExtra(const std::string& path, const CfgExtra& extra) {
    return ReplaceFile(path, extra.Format());
}

bool UseKeptPortName(const std::string& recordName, const std::string& keptName) {
    return keptName.starts_with(recordName);
}

std::map<std::string, std::string> CfgExtra::Values() const {
    std::map<std::string, std::string> values;
    for (const std::string& line : lines) {
        const std::string_view key = KeyOf(line);
        if (!key.empty()) {
            values.emplace(std::string(key), line.substr(key.size() + 1));
        }
    }
    return values;
}

void CfgExtra::SetAll(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        Set(key, value);
    }
}
