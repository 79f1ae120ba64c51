#include "platform/utf8.h"

namespace {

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

}  // namespace

size_t Utf8SequenceLength(unsigned char lead) {
    return RuleOf(lead).length;
}

bool IsUtf8Continuation(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

size_t FittingUtf8Bytes(std::string_view bytes, size_t at) {
    const SequenceRule rule = RuleOf(static_cast<unsigned char>(bytes[at]));
    if (rule.length == 0) {
        return 0;
    }
    size_t n = 1;
    while (n < rule.length && at + n < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at + n]);
        const bool fits = n == 1 ? b >= rule.low && b <= rule.high : IsUtf8Continuation(b);
        if (!fits) {
            break;
        }
        ++n;
    }
    return n;
}

Utf8Character DecodeUtf8At(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const size_t length = RuleOf(lead).length;
    if (length == 0 || FittingUtf8Bytes(bytes, at) < length) {
        return {};
    }
    // The lead byte keeps 7 - length bits of the code point, each continuation byte six.
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    return {code, length};
}
