#pragma once
// Where the log view wraps a line. Every character the view shows stands for one byte
// (Windows-1251 or a control picture), drawn in one font without shaping, so a line's
// width is a sum of per-byte advances and the wrap needs no text layout. The rule is
// the text layout's "word boundary, or anywhere": a line breaks after a run of blanks,
// the blanks stay at its end and take no room; a word that fits no empty line is broken
// between characters. A glyph that reaches past its advance (a negative right bearing)
// needs that much room too when it ends a line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Widths in 1/64 pixel, as the text layout counts them, indexed by the shown byte.
struct CharMetrics {
    std::array<int32_t, 256> advance{};
    std::array<int32_t, 256> overhang{};  // how far the glyph reaches past its advance
};

// The end of the wrapped line that starts at from (from < text.size()): the position of
// the first character of the next line, or text.size(). width is the room for the text.
size_t WrapLineEnd(std::string_view text, size_t from, const CharMetrics& metrics, int32_t width);

// The lines a line of text takes at that width; an empty text takes one.
int WrappedLineCount(std::string_view text, const CharMetrics& metrics, int32_t width);
