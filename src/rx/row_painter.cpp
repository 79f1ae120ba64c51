#include "rx/row_painter.h"

#include <QPainter>
#include <QTextLayout>

#include "rx/view_font.h"

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kReplacement = 0xFFFD;

// Characters whose glyph stands alone: left-to-right scripts without shaping (Latin,
// Greek, Cyrillic), punctuation, symbols, arrows and the control pictures. Not the soft
// hyphen, which the text layout hides inside a row and shows at a row's end, nor the
// invisible direction and joining controls.
bool PlainGlyph(char16_t c) {
    if (c < 0x0590) {
        return c != kSoftHyphen;
    }
    if (c < 0x1E00) {
        return false;
    }
    return !(c >= 0x200B && c <= 0x200F) && !(c >= 0x202A && c <= 0x202E) &&
           !(c >= 0x2060 && c <= 0x206F);
}

}  // namespace

void RowPainter::SetFont(const QFont& font) {
    this->font = font;
    fonts.clear();
    table.assign(kTableSize + 1, GlyphOf{});
}

RowPainter::GlyphOf RowPainter::Lookup(char16_t c) {
    GlyphOf& kept = table[c == kReplacement ? kTableSize : c];
    if (kept.font != GlyphOf::kUnknown) {
        return kept;
    }
    kept.font = GlyphOf::kLaidOut;
    if (!PlainGlyph(c)) {
        return kept;
    }
    // The glyph the text layout itself gives the character, font fallback included.
    QTextLayout layout(QString(QChar(c)), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> laidOut = layout.glyphRuns();
    if (laidOut.size() != 1 || laidOut.front().glyphIndexes().size() != 1) {
        return kept;
    }
    const QRawFont rawFont = laidOut.front().rawFont();
    size_t at = 0;
    while (at < fonts.size() && !(fonts[at] == rawFont)) {
        ++at;
    }
    if (at == fonts.size()) {
        fonts.push_back(rawFont);
    }
    kept = GlyphOf{static_cast<int16_t>(at), laidOut.front().glyphIndexes().front()};
    return kept;
}

bool RowPainter::Prepare(std::u16string_view text, const CharMetrics& metrics) {
    if (table.empty()) {
        return false;  // no font yet
    }
    const auto n = static_cast<qsizetype>(text.size());
    glyphs.resize(n);
    positions.resize(n);
    runs.clear();
    int32_t x = 0;  // in the layout's fixed point, summed as the text layout sums advances
    qsizetype drawn = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        const char16_t c = text[at];
        if (c == kSoftHyphen && i + 1 < n) {
            continue;
        }
        if ((c >= kTableSize && c != kReplacement) || JoinsPrevious(text, at)) {
            return false;
        }
        const GlyphOf glyph = Lookup(c);
        if (glyph.font < 0) {
            return false;
        }
        glyphs[drawn] = glyph.index;
        positions[drawn] = QPointF(static_cast<double>(x) / kFixedScale, 0);
        x += AdvanceAt(text, at, metrics);
        if (runs.empty() || runs.back().font != glyph.font) {
            runs.push_back(Run{glyph.font, drawn, 0});
        }
        ++runs.back().count;
        ++drawn;
    }
    return true;
}

bool RowPainter::Draw(QPainter& painter, QPointF origin, std::u16string_view text,
                      const CharMetrics& metrics) {
    if (text.empty()) {
        return true;
    }
    if (Prepare(text, metrics)) {
        // Run by run in the row's order, as the text layout draws its items.
        for (const Run& run : runs) {
            glyphRun.setRawFont(fonts[static_cast<size_t>(run.font)]);
            glyphRun.setRawData(glyphs.constData() + run.from, positions.constData() + run.from,
                                static_cast<int>(run.count));
            painter.drawGlyphRun(origin, glyphRun);
        }
        return true;
    }
    fallbackText.setUnicode(reinterpret_cast<const QChar*>(text.data()),
                            static_cast<qsizetype>(text.size()));
    painter.setFont(font);
    painter.drawText(origin, fallbackText);
    return false;
}
