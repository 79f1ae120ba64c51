#include "rx/line_wrap.h"

namespace {

bool IsBlank(char c) {
    return c == ' ';
}

// One line from from; with anywhere set, every character is a place to break.
size_t LayOutLine(std::string_view text, size_t from, const CharMetrics& m, int32_t width,
                  bool anywhere, int32_t& used) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const size_t n = text.size();
    int32_t committed = 0;  // the text on the line so far, blanks between words included
    int32_t blanks = 0;     // blanks after the committed text
    bool hasText = false;
    size_t p = from;
    used = 0;
    while (p < n) {
        if (IsBlank(text[p])) {
            // Blanks stay on the line whatever their width; a run wider than the whole
            // line ends it.
            while (p < n && IsBlank(text[p])) {
                blanks += m.advance[at(p)];
                ++p;
            }
            if (blanks > width) {
                return p;
            }
            continue;
        }
        size_t q = p;
        int32_t word = 0;
        do {
            word += m.advance[at(q)];
            ++q;
        } while (!anywhere && q < n && !IsBlank(text[q]));
        const int32_t needed = committed + blanks + word + m.overhang[at(q - 1)];
        if (hasText && needed > width) {
            return p;
        }
        committed += blanks + word;
        blanks = 0;
        hasText = true;
        used = needed;
        p = q;
    }
    return p;
}

}  // namespace

size_t WrapLineEnd(std::string_view text, size_t from, const CharMetrics& metrics, int32_t width) {
    int32_t used = 0;
    const size_t end = LayOutLine(text, from, metrics, width, false, used);
    if (used <= width) {
        return end;
    }
    // A word wider than an empty line: this line is laid out again, breaking anywhere.
    return LayOutLine(text, from, metrics, width, true, used);
}

int WrappedLineCount(std::string_view text, const CharMetrics& metrics, int32_t width) {
    int lines = 1;
    for (size_t p = 0; p < text.size();) {
        p = WrapLineEnd(text, p, metrics, width);
        if (p < text.size()) {
            ++lines;
        }
    }
    return lines;
}
