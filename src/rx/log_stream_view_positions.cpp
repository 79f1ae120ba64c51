// Positions in the log view: the rows in sight, where a text position is drawn, the
// position under a point, stepping by a character, and scrolling a position into sight.
#include <QScrollBar>
#include <algorithm>

#include "rx/log_stream_view.h"
#include "rx/view_font.h"

// The scroll bar counts rows, not pixels, so its value is the index of the row at the top of the
// view. The other methods work out what is in sight from this number.
int64_t LogStreamView::FirstVisibleRow() const {
    return verticalScrollBar()->value();
}

// The last row wholly in sight, held to the last row of the store. With the bar at 10 and 20 rows
// in sight this is 29, or 14 if the store has only 15 rows; with no rows it is -1.
int64_t LogStreamView::LastVisibleRow() const {
    const int64_t last = FirstVisibleRow() + VisibleRows() - 1;
    return std::min(last, store.RowCount() - 1);
}

// The last row of the line that starts at or before the offset, so an offset where the line wraps
// belongs to the row that begins there. If the line's first row is 5 and its rows start at offsets
// 0, 80 and 160, offset 80 gives row 6. The line must exist in the store.
int64_t LogStreamView::RowOf(Position p) const {
    int64_t row = store.At(p.line).firstRow;
    int64_t found = row;
    const auto offset = static_cast<size_t>(p.offset);
    store.ForEachRow(p.line, [&](size_t start, size_t) {
        if (start <= offset) {
            found = row;
        }
        ++row;
    });
    return found;
}

// Gives the place in viewport coordinates, or a null rectangle if the store is empty or the
// position's row is not wholly in sight. Callers test for null before they use it.
QRect LogStreamView::CharacterRect(int64_t position) const {
    if (store.Empty()) {
        return {};
    }
    const Position p = PositionOf(position);
    const std::u16string_view text = store.Text(p.line);
    const CharMetrics& metrics = store.Metrics();
    const auto offset = static_cast<size_t>(p.offset);
    int64_t row = store.At(p.line).firstRow;
    QRect rect;
    store.ForEachRow(p.line, [&](size_t start, size_t end) {
        // A row's end belongs to the next row, except at the end of the text, where the caret can
        // stand after the last character or on an empty line.
        if (rect.isNull() && offset >= start && (offset < end || end == text.size())) {
            const int64_t shown = row - FirstVisibleRow();
            if (shown >= 0 && row <= LastVisibleRow()) {
                // The advances are summed in fixed point and divided once, so rounding does not
                // add up along the row.
                const int x = kMargin + TextAdvance(text, start, offset, metrics) / kFixedScale;
                const int w =
                    offset < text.size() ? AdvanceAt(text, offset, metrics) / kFixedScale : 1;
                rect = QRect(x, kMargin + static_cast<int>(shown) * rowHeight, std::max(1, w),
                             rowHeight);
            }
        }
        ++row;
    });
    return rect;
}

LogStreamView::Position LogStreamView::PositionAtPoint(QPoint point) const {
    if (store.Empty()) {
        return {};
    }
    // A point above the text counts as the first row in sight, and one below the last row as that
    // last row.
    const int64_t row = std::clamp<int64_t>(
        FirstVisibleRow() + std::max(0, point.y() - kMargin) / rowHeight, 0, store.RowCount() - 1);
    const int line = store.LineOfRow(row);
    const std::u16string_view text = store.Text(line);
    int64_t r = store.At(line).firstRow;
    Position found{line, 0};
    store.ForEachRow(line, [&](size_t start, size_t end) {
        if (r++ != row) {
            return;
        }
        // The nearer edge of the character under the point; never inside a character.
        int32_t x = kMargin * kFixedScale;
        const int32_t target = point.x() * kFixedScale;
        size_t i = start;
        for (; i < end; ++i) {
            const int32_t advance = AdvanceAt(text, i, store.Metrics());
            // A character 8 pixels wide that begins at pixel 100 is split at 104: a point at 103
            // goes before it, one at 104 after it.
            if (!JoinsPrevious(text, i) && x + advance / 2 > target) {
                break;
            }
            x += advance;
        }
        // A row that wraps ends before its last blank, so a click past it stays on it.
        if (i == end && end < text.size() && i > start) {
            --i;
            // One step back may land inside a character of several units, so go on to its start,
            // but not off the row.
            while (i > start && JoinsPrevious(text, i)) {
                --i;
            }
        }
        found.offset = static_cast<int>(i);
    });
    return found;
}

int64_t LogStreamView::PositionAt(QPoint point) const {
    return TextPosition(PositionAtPoint(point));
}

// Scrolls no further than needed. With 20 rows in sight from row 10, row 35 sets the bar to 16,
// which makes it the last whole row; a row above the view becomes the first.
void LogStreamView::ShowPosition(int64_t position) {
    if (store.Empty()) {
        return;
    }
    const int64_t row = RowOf(PositionOf(position));
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value()) {
        bar->setValue(static_cast<int>(row));
    } else if (row >= bar->value() + VisibleRows()) {
        bar->setValue(static_cast<int>(row - VisibleRows() + 1));
    }
}

LogStreamView::Position LogStreamView::Step(Position from, int direction) const {
    // Stepping in the position within the whole text, not the offset within the line, lets a step
    // cross a line break.
    Position p = PositionOf(TextPosition(from) + direction);
    const std::u16string_view text = store.Text(p.line);
    // Go on the same way past units that belong to the character before them, so the caret does
    // not stop inside one.
    while (JoinsPrevious(text, static_cast<size_t>(p.offset))) {
        p.offset += direction;
    }
    return p;
}
