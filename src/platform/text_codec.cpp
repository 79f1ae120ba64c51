#include "platform/text_codec.h"

#include <array>
#include <cstdint>

namespace {

// The characters of the bytes 0x80..0xFF; the bytes below are ASCII. The code page maps
// every byte (0x98, unassigned in it, to U+0098) and no two bytes to one character, so
// the table serves both ways. A table rather than the system's converter: opening that
// one loads a conversion library and its data, a megabyte, for 128 characters.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443,
    0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Every character of the high half lies below this.
constexpr char16_t kHighHalfEnd = 0x2123;

// The byte of each character below kHighHalfEnd; 0 where the code page lacks it (0 itself
// is ASCII and never looked up here).
const std::array<uint8_t, kHighHalfEnd>& ByteOfCharacter() {
    static const auto table = [] {
        std::array<uint8_t, kHighHalfEnd> bytes{};
        for (size_t i = 0; i < kHighHalf.size(); ++i) {
            bytes[kHighHalf[i]] = static_cast<uint8_t>(0x80 + i);
        }
        return bytes;
    }();
    return table;
}

}  // namespace

std::string ToCp1251(const QString& text) {
    const auto& byteOf = ByteOfCharacter();
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            result.push_back(static_cast<char>(unit));
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // a character beyond the basic plane: one '?'
        }
        const uint8_t byte = unit < kHighHalfEnd ? byteOf[unit] : 0;
        result.push_back(byte != 0 ? static_cast<char>(byte) : '?');
    }
    return result;
}

QString FromCp1251(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<uint8_t>(byte);
        *out++ = QChar(b < 0x80 ? char16_t{b} : kHighHalf[b - 0x80]);
    }
    return text;
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? text.toStdString() : ToCp1251(text);
}
