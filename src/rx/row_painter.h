#pragma once
// Draws one row of the log view: its characters as glyphs of the view's font at the
// advances the wrap counted, without the text layout Qt runs for every drawText (script
// runs, shaping, line layout). The view's font is drawn without shaping, so a row's
// picture is its glyphs side by side; a row with a character the font has no glyph for,
// or one that joins the character before it (a surrogate pair, a combining mark), is
// drawn by the text layout, which finds the fallback fonts and places marks.
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <string_view>

#include "rx/line_wrap.h"

class QPainter;

class RowPainter {
  public:
    // The font the rows are drawn in (the view's, without shaping) and its advances.
    void SetFont(const QFont& font);
    // Draws text with its baseline starting at origin, in the painter's pen; true when it
    // was drawn as glyphs, without the text layout.
    bool Draw(QPainter& painter, QPointF origin, std::u16string_view text,
              const CharMetrics& metrics);

  private:
    // Fills the glyph run for text; false when the text layout has to draw it.
    bool Prepare(std::u16string_view text, const CharMetrics& metrics);

    QFont font;
    QRawFont rawFont;
    QGlyphRun run;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QString fallbackText;
};
