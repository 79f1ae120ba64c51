#include "rx/log_stream_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "rx/log_view_accessible.h"
#include "rx/steady_scroll_bar.h"
#include "rx/view_font.h"

namespace {

// The rows of a marked entry: a bar in the left margin, this wide and in this colour.
constexpr int kMarkWidth = 3;
constexpr QRgb kMarkColour = 0xD02020;

bool IsBlank(char16_t c) {
    return c == u' ';
}

}  // namespace

LogStreamView::LogStreamView(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallLogViewAccessibility();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // The view paints every pixel of what it repaints, its background included, so Qt
    // fills nothing beneath it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    scrollBar = new SteadyScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(scrollBar);
    verticalScrollBar()->setSingleStep(1);
}

void LogStreamView::KeepWrapCurrent() {
    const int width = viewport()->width() - 2 * kMargin;
    if (width == wrappedWidth && font() == wrappedFont) {
        return;
    }
    wrappedWidth = width;
    wrappedFont = font();
    const QFont unshaped = UnshapedFont(wrappedFont);
    const QFontMetricsF metrics(unshaped);
    rowHeight = std::max(1, qCeil(metrics.height()));
    ascent = qCeil(metrics.ascent());
    rowPainter.SetFont(unshaped);
    store.Rewrap(ViewMetrics(unshaped), std::max(1, width) * kFixedScale);
}

LogEntryRef LogStreamView::Append(std::string_view entry, bool marked) {
    KeepWrapCurrent();
    const LogEntryRef appended = store.Append(entry, marked);
    KeepSelectionInText();
    return appended;
}

void LogStreamView::Mark(LogEntryRef entry) {
    if (store.Mark(entry)) {
        viewport()->update();
    }
}

void LogStreamView::SetEncoding(TextEncoding encoding) {
    if (encoding == store.Encoding()) {
        return;
    }
    KeepWrapCurrent();
    store.SetEncoding(encoding);
    // Offsets count other characters now: the selection starts afresh at the caret's line.
    anchor = caret = store.Empty() ? Position{} : Position{caret.line, 0};
    selecting = false;
    UpdateScrollBar();
    viewport()->update();
    TextReplaced();
}

void LogStreamView::KeepSelectionInText() {
    const auto inside = [this](Position p) {
        p.line = std::min(p.line, store.LineCount() - 1);
        p.offset = std::min(p.offset, static_cast<int>(store.Text(p.line).size()));
        return p;
    };
    anchor = inside(anchor);
    caret = inside(caret);
}

void LogStreamView::TextReplaced() {
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent removed(this, 0, QString());
        QAccessible::updateAccessibility(&removed);
        QAccessibleTextInsertEvent inserted(this, 0, QString());
        QAccessible::updateAccessibility(&inserted);
    }
}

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

void LogStreamView::clear() {
    drawnLastLine = -1;
    store.Clear();
    anchor = caret = {};
    selecting = false;
    UpdateScrollBar();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent event(this, 0, QString());
        QAccessible::updateAccessibility(&event);
    }
}

int64_t LogStreamView::RowCount() {
    KeepWrapCurrent();
    return store.RowCount();
}

bool LogStreamView::RowsExceed(int64_t limit) {
    KeepWrapCurrent();
    return store.RowsExceed(limit);
}

int LogStreamView::VisibleRows() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight);
}

void LogStreamView::UpdateScrollBar() {
    // A view that shows its newest row follows new ones; one read further back stays.
    const bool follow = scrollBar->value() >= scrollBar->maximum();
    const auto last = static_cast<int>(
        std::clamp<int64_t>(store.RowCount() - VisibleRows(), 0, std::numeric_limits<int>::max()));
    scrollBar->SetRange(last, VisibleRows(), follow);
    shownRows = store.RowCount();
}

QString LogStreamView::LineText(int line) const {
    const std::u16string_view text = store.Text(line);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QString LogStreamView::toPlainText() const {
    QString text;
    text.reserve(static_cast<qsizetype>(store.TextLength()));
    for (int line = 0; line < store.LineCount(); ++line) {
        if (line > 0) {
            text.append(QLatin1Char('\n'));
        }
        text.append(LineText(line));
    }
    return text;
}

int64_t LogStreamView::TextPosition(Position p) const {
    return store.Empty() ? 0 : store.TextStart(p.line) + p.offset;
}

LogStreamView::Position LogStreamView::PositionOf(int64_t text) const {
    if (store.Empty()) {
        return {};
    }
    text = std::clamp<int64_t>(text, 0, store.TextLength());
    const int line = store.LineOfText(text);
    return {line, static_cast<int>(text - store.TextStart(line))};
}

QString LogStreamView::SelectedText() const {
    const Position from = std::min(anchor, caret);
    const Position to = std::max(anchor, caret);
    QString text;
    for (int line = from.line; line <= to.line && line < store.LineCount(); ++line) {
        const int begin = line == from.line ? from.offset : 0;
        const int end = line == to.line ? to.offset : static_cast<int>(store.At(line).length);
        if (line > from.line) {
            text.append(QLatin1Char('\n'));
        }
        text.append(LineText(line).mid(begin, end - begin));
    }
    return text;
}

void LogStreamView::Select(int64_t from, int64_t to) {
    anchor = PositionOf(from);
    caret = PositionOf(to);
    SelectionChanged();
}

void LogStreamView::SelectAll() {
    Select(0, store.TextLength());
}

void LogStreamView::Copy() const {
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

void LogStreamView::SelectionChanged() {
    viewport()->update();
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, static_cast<int>(SelectionStart()),
                                            static_cast<int>(SelectionEnd()));
        event.setCursorPosition(static_cast<int>(CaretPosition()));
        QAccessible::updateAccessibility(&event);
    }
}

int64_t LogStreamView::FirstVisibleRow() const {
    return verticalScrollBar()->value();
}

int64_t LogStreamView::LastVisibleRow() const {
    const int64_t last = FirstVisibleRow() + VisibleRows() - 1;
    return std::min(last, store.RowCount() - 1);
}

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
        if (rect.isNull() && offset >= start && (offset < end || end == text.size())) {
            const int64_t shown = row - FirstVisibleRow();
            if (shown >= 0 && row <= LastVisibleRow()) {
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
            if (!JoinsPrevious(text, i) && x + advance / 2 > target) {
                break;
            }
            x += advance;
        }
        // A row that wraps ends before its last blank, so a click past it stays on it.
        if (i == end && end < text.size() && i > start) {
            --i;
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
    Position p = PositionOf(TextPosition(from) + direction);
    const std::u16string_view text = store.Text(p.line);
    while (JoinsPrevious(text, static_cast<size_t>(p.offset))) {
        p.offset += direction;
    }
    return p;
}

void LogStreamView::MoveCaret(Position to, bool extend) {
    caret = to;
    if (!extend) {
        anchor = to;
    }
    ShowPosition(TextPosition(caret));
    SelectionChanged();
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

void LogStreamView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    KeepWrapCurrent();
    UpdateScrollBar();
}

void LogStreamView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        KeepWrapCurrent();
        UpdateScrollBar();
        viewport()->update();
    }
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

void LogStreamView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    selecting = true;
    MoveCaret(PositionAtPoint(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LogStreamView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting) {
        return;
    }
    const QPoint point = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0) {
        bar->setValue(bar->value() - 1);
    } else if (point.y() > viewport()->height()) {
        bar->setValue(bar->value() + 1);
    }
    MoveCaret(PositionAtPoint(point), true);
}

void LogStreamView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting = false;
    }
}

void LogStreamView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || store.Empty()) {
        return;
    }
    // The word under the pointer: the run of characters between blanks.
    const Position at = PositionAtPoint(event->position().toPoint());
    const std::u16string_view text = store.Text(at.line);
    auto from = static_cast<size_t>(at.offset);
    auto to = from;
    while (from > 0 && !IsBlank(text[from - 1])) {
        --from;
    }
    while (to < text.size() && !IsBlank(text[to])) {
        ++to;
    }
    anchor = {at.line, static_cast<int>(from)};
    caret = {at.line, static_cast<int>(to)};
    SelectionChanged();
}

void LogStreamView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    if (store.Empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int64_t position = CaretPosition();
    const QRect at = CharacterRect(position);
    const auto rowStep = [&](int rows) {
        const QPoint from = at.isNull() ? QPoint(kMargin, kMargin) : at.topLeft();
        return PositionAtPoint(from + QPoint(0, rows * rowHeight + rowHeight / 2));
    };
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCaret(Step(caret, -1), extend);
            return;
        case Qt::Key_Right:
            MoveCaret(Step(caret, 1), extend);
            return;
        case Qt::Key_Up:
            MoveCaret(rowStep(-1), extend);
            return;
        case Qt::Key_Down:
            MoveCaret(rowStep(1), extend);
            return;
        case Qt::Key_PageUp:
            MoveCaret(rowStep(-VisibleRows()), extend);
            return;
        case Qt::Key_PageDown:
            MoveCaret(rowStep(VisibleRows()), extend);
            return;
        case Qt::Key_Home:
            MoveCaret(control ? Position{} : Position{caret.line, 0}, extend);
            return;
        case Qt::Key_End: {
            const int line = control ? store.LineCount() - 1 : caret.line;
            MoveCaret({line, static_cast<int>(store.At(line).length)}, extend);
            return;
        }
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void LogStreamView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The text editor's own two entries for a read-only text, in the words of Qt's text
    // editor (and so in the language of its installed translation).
    QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                   [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                                  [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    if (!menuActions.empty()) {
        menu.addSeparator();
        for (QAction* action : menuActions) {
            menu.addAction(action);
        }
    }
    menu.exec(event->globalPos());
}
