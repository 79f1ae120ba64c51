#include "platform/single_line.h"

namespace {

// The characters that cannot stand in a line.
constexpr std::string_view kLineBreaksAndNul{"\n\r\0", 3};

}  // namespace

bool IsSingleLine(std::string_view text) {
    return text.find_first_of(kLineBreaksAndNul) == std::string_view::npos;
}

bool IsSingleLine(QStringView text) {
    for (const char c : kLineBreaksAndNul) {
        if (text.contains(QChar::fromLatin1(c))) {
            return false;
        }
    }
    return true;
}
