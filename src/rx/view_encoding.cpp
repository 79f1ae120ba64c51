#include "rx/view_encoding.h"

#include <QTime>
#include <array>
#include <optional>

#include "platform/utf8.h"
#include "rx/log_line.h"

namespace {

// The character shown for a byte that is not part of a well-formed UTF-8 sequence.
constexpr char16_t kReplacementCharacter = u'\uFFFD';

// The Unicode character of every byte as the view shows it: control pictures below 32
// and for DEL, Windows-1251 above. Built once; decoding byte by byte through a table
// keeps the view fast enough for a stream of megabytes.
const std::array<char16_t, 256>& ViewCharacters() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 32; ++b) {
            t[b] = static_cast<char16_t>(0x2400 + b);
        }
        for (int b = 32; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString one = FromCp1251(std::string_view(&byte, 1));
            t[b] = one.size() == 1 ? one.at(0).unicode() : kReplacementCharacter;
        }
        // DEL is a control character too, and 0x98 is no character in Windows-1251:
        // both stay visible.
        t[0x7F] = u'\u2421';
        t[0x98] = kReplacementCharacter;
        return t;
    }();
    return table;
}

// The time stamps' own shape, from the one function that writes them: every digit of
// the time stands for any digit.
const std::string& StampShape(LogDirection direction) {
    static const std::array<std::string, 2> shapes = {
        TimeStampPrefix(LogDirection::RX, QTime(0, 0)),
        TimeStampPrefix(LogDirection::TX, QTime(0, 0))};
    return shapes[direction == LogDirection::RX ? 0 : 1];
}

bool HasStamp(std::string_view entry, LogDirection direction) {
    const std::string& shape = StampShape(direction);
    if (entry.size() < shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = entry[i] >= '0' && entry[i] <= '9';
        if (shape[i] == '0' ? !digit : entry[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// Where the body of an entry's first line begins: after a received entry's time stamp,
// or at its start; none for a sent entry.
std::optional<size_t> ReceivedBodyStart(std::string_view line) {
    if (HasStamp(line, LogDirection::TX)) {
        return std::nullopt;
    }
    return HasStamp(line, LogDirection::RX) ? StampShape(LogDirection::RX).size() : 0;
}

struct EncodingName {
    TextEncoding encoding;
    const char* name;
};
constexpr EncodingName kEncodingNames[] = {{TextEncoding::Cp1251, "cp1251"},
                                           {TextEncoding::Utf8, "utf8"}};

}  // namespace

char16_t ViewCharacter(unsigned char byte) {
    return ViewCharacters()[byte];
}

size_t DecodeShown(std::string_view bytes, TextEncoding encoding, char16_t* out) {
    const std::array<char16_t, 256>& table = ViewCharacters();
    char16_t* const begin = out;
    if (encoding == TextEncoding::Cp1251) {
        for (char b : bytes) {
            *out++ = table[static_cast<unsigned char>(b)];
        }
        return bytes.size();
    }
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const Utf8Character c = b < 0x80 ? Utf8Character{table[b], 1} : DecodeUtf8At(bytes, i);
        if (c.length == 0) {
            *out++ = kReplacementCharacter;
            ++i;
            continue;
        }
        if (c.code > 0xFFFF) {
            *out++ = static_cast<char16_t>(0xD800 + ((c.code - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c.code - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c.code);
        }
        i += c.length;
    }
    return static_cast<size_t>(out - begin);
}

bool EntryMayContinue(std::string_view entry) {
    if (entry.ends_with('\0')) {
        entry.remove_suffix(1);
    }
    if (entry.empty() || entry.find('\0') != std::string_view::npos || entry.ends_with('\r') ||
        entry.ends_with('\n')) {
        return false;
    }
    return !HasStamp(entry, LogDirection::TX);
}

CutCharacter FindCutCharacter(std::string_view line, std::string_view next) {
    // The last byte that is no continuation byte, among the last three: only a lead byte
    // there can begin a character that the line's end cut short.
    size_t lead = line.size();
    for (size_t back = 1; back <= 3 && back <= line.size(); ++back) {
        if (!IsUtf8Continuation(static_cast<unsigned char>(line[line.size() - back]))) {
            lead = line.size() - back;
            break;
        }
    }
    if (lead == line.size()) {
        return {};
    }
    const size_t length = Utf8SequenceLength(static_cast<unsigned char>(line[lead]));
    const size_t head = line.size() - lead;
    if (length == 0 || head >= length || FittingUtf8Bytes(line, lead) != head) {
        return {};
    }
    const std::optional<size_t> body = ReceivedBodyStart(next);
    if (!body || next.size() < *body + length - head) {
        return {};
    }
    std::string whole(line.substr(lead));
    whole.append(next.substr(*body, length - head));
    if (DecodeUtf8At(whole, 0).length != length) {
        return {};
    }
    return {head, *body, length - head};
}

std::map<std::string, std::string> TextEncodingToPairs(TextEncoding encoding) {
    for (const EncodingName& known : kEncodingNames) {
        if (known.encoding == encoding) {
            return {{kCfgExtraEncodingKey, known.name}};
        }
    }
    return {};
}

TextEncoding TextEncodingFromPairs(const std::map<std::string, std::string>& pairs) {
    const auto found = pairs.find(kCfgExtraEncodingKey);
    if (found != pairs.end()) {
        for (const EncodingName& known : kEncodingNames) {
            if (found->second == known.name) {
                return known.encoding;
            }
        }
    }
    return TextEncoding::Cp1251;
}
