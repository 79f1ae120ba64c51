#include "rx/line_wrap.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>

Glyph CharMetrics::Measured(char32_t code) const {
    if (!kept) {
        kept = std::make_shared<Kept>();
    }
    const auto measured = [&] { return measure ? measure(code) : Glyph{}; };
    if (code < kTableSize) {
        Glyph& glyph = kept->table[code];
        if (glyph.advance == kNotMeasured) {
            glyph = measured();
        }
        return glyph;
    }
    const auto [at, added] = kept->other.try_emplace(code);
    if (added) {
        at->second = measured();
    }
    return at->second;
}

namespace {

bool IsHigh(char16_t unit) {
    return QChar::isHighSurrogate(unit);
}

bool IsLow(char16_t unit) {
    return QChar::isLowSurrogate(unit);
}

// The glyph of the character that ends at the unit i.
Glyph GlyphEndingAt(std::u16string_view text, size_t i, const CharMetrics& metrics) {
    if (IsLow(text[i]) && i > 0 && IsHigh(text[i - 1])) {
        return metrics.Of(QChar::surrogateToUcs4(text[i - 1], text[i]));
    }
    return metrics.Of(text[i]);
}

// The two kinds of text, as the layout below reads them.
struct ByteChars {
    static constexpr bool kJoins = false;
    std::string_view text;
    const CharMetrics& metrics;
    size_t Size() const { return text.size(); }
    bool Blank(size_t i) const { return text[i] == ' '; }
    bool SoftHyphen(size_t i) const { return text[i] == '\xAD'; }
    bool Joined(size_t) const { return false; }
    int32_t Advance(size_t i) const { return metrics.advance[static_cast<unsigned char>(text[i])]; }
    int32_t Overhang(size_t i) const {
        return metrics.overhang[static_cast<unsigned char>(text[i])];
    }
};

struct TextChars {
    static constexpr bool kJoins = true;
    std::u16string_view text;
    const CharMetrics& metrics;
    size_t Size() const { return text.size(); }
    bool Blank(size_t i) const { return text[i] == u' '; }
    bool SoftHyphen(size_t i) const { return text[i] == u'\u00AD'; }
    bool Joined(size_t i) const { return JoinsPrevious(text, i); }
    int32_t Advance(size_t i) const { return AdvanceAt(text, i, metrics); }
    int32_t Overhang(size_t i) const { return GlyphEndingAt(text, i, metrics).overhang; }
};

// Where a line may break, asked for q = p + 1, p + 2, ... with p < q < size, in that
// order: after a run of blanks or a soft hyphen; before any character, blanks staying
// with the one before them; or at listed places.
template <typename Chars>
struct AfterBlanks {
    const Chars& c;
    bool operator()(size_t q) const {
        return (c.Blank(q - 1) || c.SoftHyphen(q - 1)) && !c.Blank(q);
    }
};

template <typename Chars>
struct Anywhere {
    const Chars& c;
    bool operator()(size_t q) const { return !c.Blank(q) && !c.Joined(q); }
};

// Listed places (ascending), read from the first one after from onwards.
struct Listed {
    Listed(std::span<const uint32_t> at, size_t from)
        : at(at),
          next(static_cast<size_t>(std::upper_bound(at.begin(), at.end(), from) - at.begin())) {}
    bool operator()(size_t q) {
        while (next < at.size() && at[next] < q) {
            ++next;
        }
        return next < at.size() && at[next] == q;
    }
    std::span<const uint32_t> at;
    size_t next;
};

// One line from from, broken only where breakBefore allows. A piece between two places
// to break is its text and the blanks after it: the line takes its first piece whatever
// its width, and each further one whose text fits, with the reach of its last glyph (or
// the hyphen shown when the line breaks after its soft hyphen); the blanks may hang past
// the end, and a run of blanks wider than the whole line ends it. tooWide tells whether
// the line as taken is wider than the line: its text, and the reach of its last glyph
// unless blanks follow it. Unless exactEnd, a line found too wide returns at once, its
// end left unknown: the rest of a long word (as binary data has) is never summed. A line
// that begins with such a word, in text without joined characters, is broken anywhere
// in the same scan: where the first character that does not fit with its reach stands.
template <typename Chars, typename BreakBefore>
size_t LayOutLine(const Chars& c, size_t from, int32_t width, BreakBefore breakBefore,
                  bool exactEnd, bool& tooWide) {
    int32_t committed = 0;  // the text on the line so far, blanks between words included
    int32_t blanks = 0;     // blanks after the committed text
    int32_t reach = 0;      // of the committed text's last glyph, when no blank follows it
    bool hasText = false;
    const auto end = [&](size_t at) {
        tooWide = committed + reach > width;
        return at;
    };
    for (size_t p = from; p < c.Size();) {
        // The piece from p to q: its text (blanks inside it included) up to textEnd.
        int32_t word = 0;
        int32_t trailing = 0;  // blanks after the text so far
        size_t textEnd = p;
        size_t q = p;
        const bool breaksAnywhereToo = !exactEnd && !Chars::kJoins && p == from && !c.Blank(p);
        size_t anywhereEnd = 0;  // where breaking anywhere ends the line, once found
        do {
            const int32_t advance = c.Advance(q);
            if (c.Blank(q)) {
                trailing += advance;
            } else {
                word += trailing + advance;
                trailing = 0;
                textEnd = q + 1;
                if (breaksAnywhereToo && anywhereEnd == 0 && q > from &&
                    word + c.Overhang(q) > width) {
                    anywhereEnd = q;
                }
                // Already too wide, as nothing reaches back.
                if (committed + blanks + word > width) {
                    if (hasText) {
                        return end(p);
                    }
                    if (anywhereEnd != 0) {
                        tooWide = false;
                        return anywhereEnd;
                    }
                    if (!exactEnd) {
                        tooWide = true;
                        return q;
                    }
                }
            }
            ++q;
        } while (q < c.Size() && !breakBefore(q));
        if (textEnd > p) {
            const int32_t wordReach = textEnd == q && c.SoftHyphen(textEnd - 1)
                                          ? c.metrics.softHyphen
                                          : c.Overhang(textEnd - 1);
            if (hasText && committed + blanks + word + wordReach > width) {
                return end(p);
            }
            committed += blanks + word;
            blanks = 0;
            reach = wordReach;
            hasText = true;
        }
        blanks += trailing;
        if (textEnd < q) {
            reach = 0;
        }
        if (blanks > width) {
            return end(q);
        }
        p = q;
    }
    return end(c.Size());
}

template <typename Chars, typename BreakBefore>
size_t WrapEnd(const Chars& c, size_t from, int32_t width, BreakBefore breakBefore) {
    bool tooWide = false;
    const size_t end = LayOutLine(c, from, width, breakBefore, false, tooWide);
    if (!tooWide) {
        return end;
    }
    // A word wider than an empty line: this line is laid out again, breaking anywhere.
    return LayOutLine(c, from, width, Anywhere<Chars>{c}, true, tooWide);
}

template <typename End>
int CountLines(size_t size, const End& end) {
    int lines = 1;
    for (size_t p = 0; p < size;) {
        p = end(p);
        if (p < size) {
            ++lines;
        }
    }
    return lines;
}

}  // namespace

std::vector<uint32_t> LineBreaks(std::u16string_view text) {
    std::vector<uint32_t> at;
    const auto size = static_cast<qsizetype>(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line,
                               reinterpret_cast<const QChar*>(text.data()), size);
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < size; p = finder.toNextBoundary()) {
        at.push_back(static_cast<uint32_t>(p));
    }
    return at;
}

bool JoinsPrevious(std::u16string_view text, size_t i) {
    if (i == 0 || i >= text.size()) {
        return false;
    }
    // Combining marks begin at U+0300: what comes below needs no look-up.
    return (IsLow(text[i]) && IsHigh(text[i - 1])) || (text[i] >= 0x300 && QChar::isMark(text[i]));
}

int32_t AdvanceAt(std::u16string_view text, size_t i, const CharMetrics& metrics) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
        return metrics.Of(QChar::surrogateToUcs4(text[i], text[i + 1])).advance;
    }
    if (IsLow(text[i]) && i > 0 && IsHigh(text[i - 1])) {
        return 0;
    }
    return metrics.Of(text[i]).advance;
}

int32_t TextAdvance(std::u16string_view text, size_t from, size_t to, const CharMetrics& metrics) {
    int32_t sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += AdvanceAt(text, i, metrics);
    }
    return sum;
}

size_t WrapLineEnd(std::string_view text, size_t from, const CharMetrics& metrics, int32_t width) {
    const ByteChars c{text, metrics};
    return WrapEnd(c, from, width, AfterBlanks<ByteChars>{c});
}

size_t WrapLineEnd(std::u16string_view text, std::span<const uint32_t> breaks, size_t from,
                   const CharMetrics& metrics, int32_t width) {
    const TextChars c{text, metrics};
    return WrapEnd(c, from, width, Listed(breaks, from));
}

int WrappedLineCount(std::string_view text, const CharMetrics& metrics, int32_t width) {
    return CountLines(text.size(), [&](size_t p) { return WrapLineEnd(text, p, metrics, width); });
}

int WrappedLineCount(std::u16string_view text, std::span<const uint32_t> breaks,
                     const CharMetrics& metrics, int32_t width) {
    return CountLines(text.size(),
                      [&](size_t p) { return WrapLineEnd(text, breaks, p, metrics, width); });
}
