#include "rx/rx_render.h"

#include <algorithm>
#include <array>

#include "platform/text_codec.h"
#include "rx/view_encoding.h"

namespace {

constexpr char kNulText[] = "<NULL>";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The Unicode character of every byte as the view shows it: control pictures below 32
// and for DEL, Windows-1251 above. Built once; decoding byte by byte through a table keeps the view
// fast enough for a stream of megabytes.
const std::array<char16_t, 256>& ViewCharacters() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 32; ++b) {
            t[b] = static_cast<char16_t>(0x2400 + b);
        }
        for (int b = 32; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString one = FromCp1251(std::string_view(&byte, 1));
            t[b] = one.size() == 1 ? one.at(0).unicode() : u'\uFFFD';
        }
        // DEL is a control character too, and 0x98 is no character in Windows-1251:
        // both stay visible.
        t[0x7F] = u'\u2421';
        t[0x98] = u'\uFFFD';
        return t;
    }();
    return table;
}

}  // namespace

std::string RenderRxPacket(std::string_view bytes, DataMode mode) {
    std::string text;
    AppendRxPacket(text, bytes, mode);
    return text;
}

bool AppendRxPacket(std::string& out, std::string_view bytes, DataMode mode) {
    if (mode == DataMode::HEX) {
        const size_t start = out.size();
        out.resize(start + bytes.size() * 3);
        char* write = out.data() + start;
        for (unsigned char b : bytes) {
            *write++ = kHexDigits[b >> 4];
            *write++ = kHexDigits[b & 0x0F];
            *write++ = ' ';
        }
        return !bytes.empty();
    }
    if (bytes.find_first_not_of('\n') == std::string_view::npos) {
        return false;
    }
    // At most a line end of two bytes, or "<NULL>", for each byte: sized once, so the
    // loop writes without checking for room.
    const size_t start = out.size();
    out.resize(start + bytes.size() * (sizeof kNulText - 1));
    char* write = out.data() + start;
    // The packet's start counts as a line end already given, so an LF there adds none.
    bool afterLineEnd = true;
    for (char c : bytes) {
        switch (c) {
            case '\r':
                *write++ = '\r';
                *write++ = '\n';
                break;
            case '\n':
                if (!afterLineEnd) {
                    *write++ = '\r';
                    *write++ = '\n';
                }
                break;
            case '\0':
                write = std::copy_n(kNulText, sizeof kNulText - 1, write);
                break;
            default:
                *write++ = c;
                break;
        }
        // Only a CR (or the packet's start) takes the LF right after it into its line end.
        afterLineEnd = c == '\r';
    }
    out.resize(static_cast<size_t>(write - out.data()));
    return true;
}

std::string_view ShownPart(std::string_view entry) {
    const size_t nul = entry.find('\0');
    if (nul != std::string_view::npos) {
        entry = entry.substr(0, nul);
    }
    if (entry.ends_with("\r\n")) {
        entry.remove_suffix(2);
    } else if (entry.ends_with('\r') || entry.ends_with('\n')) {
        entry.remove_suffix(1);
    }
    return entry;
}

char16_t ViewCharacter(unsigned char byte) {
    return ViewCharacters()[byte];
}

const std::array<char16_t, 256>& ViewCharacterTable() {
    return ViewCharacters();
}

void AppendViewText(QString& out, std::string_view entry, TextEncoding encoding) {
    std::string_view shown = ShownPart(entry);
    out.reserve(out.size() + static_cast<qsizetype>(shown.size()));
    for (;;) {
        const size_t pair = shown.find("\r\n");
        AppendShownCharacters(out, shown.substr(0, pair), encoding);
        if (pair == std::string_view::npos) {
            return;
        }
        out.append(QLatin1Char('\n'));
        shown.remove_prefix(pair + 2);
    }
}

QString ViewText(std::string_view entry, TextEncoding encoding) {
    QString text;
    AppendViewText(text, entry, encoding);
    return text;
}
