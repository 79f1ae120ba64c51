#pragma once
// Received bytes as whole lines: a packet may end in the middle of a line, whose start
// is kept until the rest arrives. CR, LF and CR LF each end a line (an empty line
// between CR and LF is passed on and simply holds nothing).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class LineAssembler {
  public:
    // A line that grows past this without an end is no sample line; it is dropped up
    // to its end, so a stream without line ends cannot fill the memory.
    static constexpr size_t kMaxLine = 4096;

    // Hands each line the bytes complete, without its end, oldest first, to line(text).
    // A line that lies wholly in the bytes is handed as it stands there; only the start
    // of one that continues in a later packet is copied, so a stream of whole lines
    // allocates nothing.
    template <typename LineFn>
    void Feed(std::string_view bytes, LineFn&& line);
    // The same lines as copies, oldest first.
    std::vector<std::string> Feed(std::string_view bytes);
    // Forgets the unfinished line.
    void Clear();
    const std::string& Pending() const { return pending; }

  private:
    std::string pending;
    bool overlong = false;
};

template <typename LineFn>
void LineAssembler::Feed(std::string_view bytes, LineFn&& line) {
    while (!bytes.empty()) {
        const size_t end = bytes.find_first_of("\r\n");
        const std::string_view piece = bytes.substr(0, end);
        const bool ends = end != std::string_view::npos;
        if (!overlong && pending.empty() && ends && piece.size() <= kMaxLine) {
            line(piece);
        } else if (!overlong) {
            if (pending.size() + piece.size() > kMaxLine) {
                pending.clear();
                overlong = true;
            } else {
                pending.append(piece);
                if (ends) {
                    line(std::string_view(pending));
                }
            }
        }
        if (!ends) {
            break;
        }
        pending.clear();
        overlong = false;
        bytes.remove_prefix(end + 1);
    }
}
