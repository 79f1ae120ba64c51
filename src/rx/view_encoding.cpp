#include "rx/view_encoding.h"

#include <QTime>
#include <array>
#include <optional>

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

// One well-formed UTF-8 character: its code point and its length in bytes; length 0 when
// no well-formed character starts at that place.
struct Utf8Character {
    char32_t code = 0;
    size_t length = 0;
};

// What a lead byte asks of the bytes after it (Unicode's table of well-formed UTF-8):
// the length of its sequence and the range of the byte right after it, which rules out
// overlong forms, surrogates and code points beyond U+10FFFF. Every further byte is a
// continuation byte, 0x80..0xBF. A byte that leads nothing has length 0.
struct SequenceRule {
    size_t length;
    unsigned char low;
    unsigned char high;
};

SequenceRule RuleOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

bool IsContinuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

// How many bytes from at fit the sequence that the byte there leads: the lead and the
// continuation bytes its rule allows, at most its length; 0 for a byte that leads none.
size_t FittingBytes(std::string_view bytes, size_t at) {
    const SequenceRule rule = RuleOf(static_cast<unsigned char>(bytes[at]));
    if (rule.length == 0) {
        return 0;
    }
    size_t n = 1;
    while (n < rule.length && at + n < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at + n]);
        const bool fits = n == 1 ? b >= rule.low && b <= rule.high : IsContinuation(b);
        if (!fits) {
            break;
        }
        ++n;
    }
    return n;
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

Utf8Character DecodeUtf8At(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const size_t length = RuleOf(lead).length;
    if (length == 0 || FittingBytes(bytes, at) < length) {
        return {};
    }
    // The lead byte keeps 7 - length bits of the code point, each continuation byte six.
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    return {code, length};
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
        if (!IsContinuation(static_cast<unsigned char>(line[line.size() - back]))) {
            lead = line.size() - back;
            break;
        }
    }
    if (lead == line.size()) {
        return {};
    }
    const size_t length = RuleOf(static_cast<unsigned char>(line[lead])).length;
    const size_t head = line.size() - lead;
    if (length == 0 || head >= length || FittingBytes(line, lead) != head) {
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
