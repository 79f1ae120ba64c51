// Drawing the log view: what a Draw repaints as entries stream in, how a scroll moves
// the picture, and the painting of the rows in sight with their selection and marks.
#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "rx/log_stream_view.h"
#include "rx/view_font.h"

namespace {

// The rows of a marked entry: a bar in the left margin, this wide and in this colour.
constexpr int kMarkWidth = 3;
constexpr QRgb kMarkColour = 0xD02020;

}  // namespace

// A Draw while following a stream moves what is in sight up by the rows that came
// (scrollContentsBy copies those pixels) and paints only the rows from the last line
// drawn before on; a view read further back repaints only if new rows reach into sight.
// Painting a stream of short lines costs a strip a frame instead of the whole view.
void LogStreamView::Draw() {
    // Before the wrap and the scroll bar move rows: where the last line drawn began.
    const bool all = drawnLastLine < 0 || drawnLastLine >= store.LineCount();
    const int64_t dirtyRow = all ? 0 : store.At(drawnLastLine).firstRow;
    KeepWrapCurrent();
    UpdateScrollBar();
    if (all) {
        viewport()->update();
    } else {
        UpdateFromRow(dirtyRow);
    }
    // The last row drawn before (the last line's first row, or nothing) lies above
    // every row in sight, and the view is full.
    const int64_t top = FirstVisibleRow();
    turnedOver = (all || dirtyRow < top) && store.RowCount() - top >= VisibleRows();
    drawnLastLine = store.LineCount() - 1;
    if (QAccessible::isActive() && store.TextLength() > 0) {
        QAccessibleTextInsertEvent event(this, static_cast<int>(store.TextLength()), QString());
        QAccessible::updateAccessibility(&event);
    }
}

QRect LogStreamView::RowsArea() const {
    return QRect(0, kMargin, viewport()->width(), VisibleRows() * rowHeight);
}

void LogStreamView::UpdateFromRow(int64_t row) {
    const int64_t shown = row - FirstVisibleRow();
    if (shown <= 0) {
        viewport()->update();
        return;
    }
    if (shown > VisibleRows()) {
        return;  // below the partly visible row: out of sight
    }
    const int top = kMargin + static_cast<int>(shown) * rowHeight;
    viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

void LogStreamView::scrollContentsBy(int, int dy) {
    // A move by fewer rows than are in sight copies the rows that stay and repaints the
    // rest; inside a paint, or by more, everything is repainted.
    if (painting || dy == 0 || std::abs(dy) >= VisibleRows()) {
        viewport()->update();
        return;
    }
    const QRect rows = RowsArea();
    viewport()->scroll(0, dy * rowHeight, rows);
    // The partly visible row below the whole ones is never copied: drawn anew.
    viewport()->update(
        QRect(0, rows.bottom() + 1, rows.width(), viewport()->height() - rows.bottom() - 1));
}

void LogStreamView::paintEvent(QPaintEvent* event) {
    KeepWrapCurrent();
    if (shownRows != store.RowCount()) {
        // Rows came since the last Draw: the scroll bar first, and if that moved the
        // view, everything again after this paint.
        const int before = verticalScrollBar()->value();
        painting = true;
        UpdateScrollBar();
        painting = false;
        if (verticalScrollBar()->value() != before) {
            viewport()->update();
        }
    }
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const QRect area = event->rect();
    // The background row by row, as the rows are drawn: Qt's raster engine hands a fill
    // taller than about a hundred lines to its thread pool, whose wake-ups cost more than
    // the fill itself.
    const QColor base = colours.color(QPalette::Base);
    for (int y = area.top(); y <= area.bottom(); y += rowHeight) {
        painter.fillRect(
            QRect(area.left(), y, area.width(), std::min(rowHeight, area.bottom() + 1 - y)), base);
    }
    if (store.Empty()) {
        return;
    }
    // Only the rows that meet the area are laid out and drawn.
    const int64_t top = FirstVisibleRow();
    const int64_t from = top + std::max(0, area.top() - kMargin) / rowHeight;
    const int64_t last =
        std::min<int64_t>(top + VisibleRows(),  // a partly visible row is drawn too
                          top + std::max(0, area.bottom() - kMargin) / rowHeight);
    const Position selFrom = std::min(anchor, caret);
    const Position selTo = std::max(anchor, caret);
    const CharMetrics& metrics = store.Metrics();
    for (int line = store.LineOfRow(std::min(from, store.RowCount() - 1));
         line < store.LineCount() && store.At(line).firstRow <= last; ++line) {
        const std::u16string_view text = store.Text(line);
        const bool marked = store.At(line).marked;
        int64_t row = store.At(line).firstRow;
        store.ForEachRow(line, [&](size_t start, size_t end) {
            const int64_t shown = row++ - top;
            if (row - 1 < from || row - 1 > last) {
                return;
            }
            const int y = kMargin + static_cast<int>(shown) * rowHeight;
            if (marked) {
                painter.fillRect(QRect(0, y, kMarkWidth, rowHeight), QColor(kMarkColour));
            }
            const std::u16string_view rowText = text.substr(start, end - start);
            painter.setPen(colours.color(QPalette::Text));
            rowPainter.Draw(painter, QPointF(kMargin, y + ascent), rowText, metrics);
            if (selFrom == selTo || line < selFrom.line || line > selTo.line) {
                return;
            }
            const size_t from =
                line == selFrom.line ? std::max(start, static_cast<size_t>(selFrom.offset)) : start;
            const size_t to =
                line == selTo.line ? std::min(end, static_cast<size_t>(selTo.offset)) : end;
            if (from >= to) {
                return;
            }
            const int x1 = kMargin + TextAdvance(text, start, from, metrics) / kFixedScale;
            const int x2 =
                kMargin + qCeil(TextAdvance(text, start, to, metrics) / double(kFixedScale));
            const QRect band(x1, y, x2 - x1, rowHeight);
            painter.save();
            painter.setClipRect(band);
            painter.fillRect(band, colours.color(QPalette::Highlight));
            painter.setPen(colours.color(QPalette::HighlightedText));
            rowPainter.Draw(painter, QPointF(kMargin, y + ascent), rowText, metrics);
            painter.restore();
        });
    }
}
