#pragma once
// Draws one row of the log view: its characters as glyphs at the advances the wrap
// counted, without the text layout Qt runs for every drawText (script runs, shaping,
// font fallback, line layout). The view's font is drawn without shaping, so a row's
// picture is its glyphs side by side: each character's glyph is looked up once, by
// laying the character out alone, in the view's font or the fallback font the layout
// picks for it (the control pictures usually come from one), and kept. A row with a
// character that does not stand alone (a mark, a surrogate pair, right-to-left and
// shaped scripts, ideographs, a soft hyphen that ends the row, invisible controls) is
// drawn by the text layout as before. A soft hyphen inside a row is left out, as the
// layout hides it there; the replacement character of undecodable bytes is a glyph.
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rx/line_wrap.h"

class QPainter;

class RowPainter {
  public:
    // The font the rows are drawn in (the view's, without shaping); forgets the glyphs
    // looked up in the one before.
    void SetFont(const QFont& font);
    // Draws text with its baseline starting at origin, in the painter's pen; true when it
    // was drawn as glyphs, without the text layout.
    bool Draw(QPainter& painter, QPointF origin, std::u16string_view text,
              const CharMetrics& metrics);

  private:
    // A character's glyph: the font it comes from (an index into fonts), and its index
    // there. kUnknown before the first lookup, kLaidOut for a character the text layout
    // must draw in its context.
    struct GlyphOf {
        static constexpr int16_t kUnknown = -1;
        static constexpr int16_t kLaidOut = -2;
        int16_t font = kUnknown;
        quint32 index = 0;
    };
    // Characters below kTableSize are kept by their code, the replacement character in
    // the slot after them; every other character is laid out.
    static constexpr char16_t kTableSize = 0x2C00;

    GlyphOf Lookup(char16_t c);
    // Fills glyphs, positions and runs for text; false when the text layout has to draw it.
    bool Prepare(std::u16string_view text, const CharMetrics& metrics);

    QFont font;
    std::vector<QRawFont> fonts;  // the fonts glyphs came from, in the order first met
    std::vector<GlyphOf> table;
    // The row being drawn: its glyphs and their places, in runs of one font each.
    struct Run {
        int16_t font;
        qsizetype from;
        qsizetype count;
    };
    std::vector<Run> runs;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QGlyphRun glyphRun;
    QString fallbackText;
};
