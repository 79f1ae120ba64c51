/*
 * Collects the callback Feed's lines as owned copies and resets the state carried between packets.
 */
#include "plot/line_assembler.h"

std::vector<std::string> LineAssembler::Feed(std::string_view bytes) {
    std::vector<std::string> lines;
    Feed(bytes, [&lines](std::string_view text) { lines.emplace_back(text); });
    return lines;
}

void LineAssembler::Clear() {
    pending.clear();
    overlong = false;
}
