#pragma once
// Where the log view wraps a line. The view draws its characters in one font without
// shaping, so a line's width is a sum of per-character advances and the wrap needs no
// text layout. The rule is the text layout's "word boundary, or anywhere": a line breaks
// at a break opportunity, the blanks before it stay at the line's end and take no room;
// a word wider than an empty line is broken between characters. A glyph that reaches
// past its advance (a negative right bearing) needs that much room too where it ends a
// word that joins a line, or the line itself without blanks after it.
//
// Where a line may break depends on its text. Windows-1251 text breaks after every run of
// blanks, as the view has always broken it; it is wrapped as its bytes, each one
// character of the view's table. UTF-8 text may hold ideographs, which break between any
// two, and many other characters with rules of their own: it is wrapped as its UTF-16
// characters, where Unicode's line-breaking rules allow, found as Qt's text layout finds
// them (LineBreaks), and never inside a character: not between the two halves of a
// surrogate pair nor before a combining mark.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// Widths in 1/64 pixel, as the text layout counts them.
struct Glyph {
    int32_t advance = 0;
    int32_t overhang = 0;  // how far the glyph reaches past its advance
};

// The advances of the characters the view shows, in its font.
struct CharMetrics {
    // By the shown byte of Windows-1251 text (ViewCharacter).
    std::array<int32_t, 256> advance{};
    std::array<int32_t, 256> overhang{};
    // A soft hyphen takes no room inside a line; a line broken after one ends in a
    // hyphen this wide.
    int32_t softHyphen = 0;
    // Measures any character; without it, characters take no room.
    std::function<Glyph(char32_t)> measure;

    // The glyph of a character: measured once, then kept (copies share what was measured).
    Glyph Of(char32_t code) const {
        if (kept && code < kTableSize) {
            const Glyph glyph = kept->table[code];
            if (glyph.advance != kNotMeasured) {
                return glyph;
            }
        }
        return Measured(code);
    }

  private:
    // What was measured: a table for the alphabets, punctuation, symbols and control
    // pictures the view shows most, a map for everything above.
    static constexpr char32_t kTableSize = 0x3000;
    static constexpr int32_t kNotMeasured = std::numeric_limits<int32_t>::min();
    struct Kept {
        std::vector<Glyph> table = std::vector<Glyph>(kTableSize, Glyph{kNotMeasured, 0});
        std::unordered_map<char32_t, Glyph> other;
    };
    Glyph Measured(char32_t code) const;
    mutable std::shared_ptr<Kept> kept;
};

// The break opportunities of a text by Unicode's line-breaking rules, as Qt's text
// layout applies them: the positions before which a line may begin.
std::vector<uint32_t> LineBreaks(std::u16string_view text);

// Whether the UTF-16 unit at i belongs to the character before it (the second half of a
// surrogate pair, a combining mark): no line, caret or selection ends before it.
bool JoinsPrevious(std::u16string_view text, size_t i);
// The advance of the unit at i: a surrogate pair's whole advance on its first half.
int32_t AdvanceAt(std::u16string_view text, size_t i, const CharMetrics& metrics);
// The width of text[from, to).
int32_t TextAdvance(std::u16string_view text, size_t from, size_t to, const CharMetrics& metrics);

// The end of the wrapped line that starts at from (from < text.size()): the position of
// the first character of the next line, or text.size(). width is the room for the text.
// Windows-1251 bytes, each one character of the view's table, break after blanks; other
// text at its break opportunities (LineBreaks: ascending, each 0 < p < text.size()).
size_t WrapLineEnd(std::string_view text, size_t from, const CharMetrics& metrics, int32_t width);
size_t WrapLineEnd(std::u16string_view text, std::span<const uint32_t> breaks, size_t from,
                   const CharMetrics& metrics, int32_t width);

// The lines a line of text takes at that width; an empty text takes one.
int WrappedLineCount(std::string_view text, const CharMetrics& metrics, int32_t width);
int WrappedLineCount(std::u16string_view text, std::span<const uint32_t> breaks,
                     const CharMetrics& metrics, int32_t width);
