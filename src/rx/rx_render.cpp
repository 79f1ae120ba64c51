#include "rx/rx_render.h"

#include <algorithm>

#include "platform/text_codec.h"
#include "rx/view_encoding.h"

namespace {

constexpr char kNulText[] = "<NULL>";
constexpr char kHexDigits[] = "0123456789ABCDEF";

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
