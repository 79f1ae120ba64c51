#include "plot/line_assembler.h"

std::vector<std::string> LineAssembler::Feed(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find_first_of("\r\n");
        const std::string_view piece = bytes.substr(0, end);
        if (!overlong) {
            pending.append(piece);
            if (pending.size() > kMaxLine) {
                pending.clear();
                overlong = true;
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        if (!overlong) {
            lines.push_back(std::move(pending));
        }
        pending.clear();
        overlong = false;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

void LineAssembler::Clear() {
    pending.clear();
    overlong = false;
}
