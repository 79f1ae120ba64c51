#include "rx/row_painter.h"

#include <QPainter>

namespace {

// Characters drawn as their glyph alone: left-to-right scripts without shaping
// (Latin, Greek, Cyrillic), punctuation, symbols, arrows and the control pictures. Not
// the soft hyphen, which the text layout hides inside a row, nor the invisible
// direction and joining controls.
bool PlainGlyph(char16_t c) {
    if (c < 0x0590) {
        return c != 0x00AD;
    }
    if (c < 0x1E00 || c >= 0x2C00) {
        return false;
    }
    return !(c >= 0x200B && c <= 0x200F) && !(c >= 0x202A && c <= 0x202E) &&
           !(c >= 0x2060 && c <= 0x206F);
}

}  // namespace

void RowPainter::SetFont(const QFont& font) {
    this->font = font;
    rawFont = QRawFont::fromFont(font);
    run = QGlyphRun();
    run.setRawFont(rawFont);
}

bool RowPainter::Prepare(std::u16string_view text, const CharMetrics& metrics) {
    if (!rawFont.isValid()) {
        return false;
    }
    const auto n = static_cast<int>(text.size());
    glyphs.resize(n);
    int count = n;
    if (!rawFont.glyphIndexesForChars(reinterpret_cast<const QChar*>(text.data()), n, glyphs.data(),
                                      &count) ||
        count != n) {
        return false;
    }
    positions.resize(n);
    int32_t x = 0;  // in 1/64 pixel, summed as the text layout sums advances
    for (size_t i = 0; i < text.size(); ++i) {
        if (glyphs[static_cast<qsizetype>(i)] == 0 || !PlainGlyph(text[i]) ||
            JoinsPrevious(text, i)) {
            return false;
        }
        positions[static_cast<qsizetype>(i)] = QPointF(x / 64.0, 0);
        x += AdvanceAt(text, i, metrics);
    }
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return true;
}

bool RowPainter::Draw(QPainter& painter, QPointF origin, std::u16string_view text,
                      const CharMetrics& metrics) {
    if (text.empty()) {
        return true;
    }
    if (Prepare(text, metrics)) {
        painter.drawGlyphRun(origin, run);
        return true;
    }
    fallbackText.setUnicode(reinterpret_cast<const QChar*>(text.data()),
                            static_cast<qsizetype>(text.size()));
    painter.setFont(font);
    painter.drawText(origin, fallbackText);
    return false;
}
