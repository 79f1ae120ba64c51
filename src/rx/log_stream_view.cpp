/*
 * Joins the line store to a Qt scroll area: it keeps the wrap in step with the viewport's width
 * and font, sets the scroll bar from the row count and translates between line positions and
 * offsets in the whole text. KeepWrapCurrent goes ahead of work that depends on the wrap, because
 * the store measures with the metrics and width it was last given. Append changes only the store
 * and the selection, leaving scroll bar and picture to a later Draw, while clearing, a new
 * encoding and a font change refresh both themselves.
 */
#include "rx/log_stream_view.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>

#include "rx/log_view_accessible.h"
#include "rx/steady_scroll_bar.h"
#include "rx/view_font.h"

LogStreamView::LogStreamView(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallLogViewAccessibility();
    // A bar that came and went would change the viewport's width, and with it the wrap of the
    // whole text.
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
    // At least 1, because VisibleRows divides by it.
    rowHeight = std::max(1, qCeil(metrics.height()));
    ascent = qCeil(metrics.ascent());
    rowPainter.SetFont(unshaped);
    // The width goes to the store in the same fixed-point units as the advances, and stays
    // positive even when the viewport is narrower than its two margins.
    store.Rewrap(ViewMetrics(unshaped), std::max(1, width) * kFixedScale);
}

LogEntryRef LogStreamView::Append(std::string_view entry, bool marked) {
    KeepWrapCurrent();
    const LogEntryRef appended = store.Append(entry, marked);
    // The append may have decoded the line before anew and changed its length, so an offset at its
    // end could now lie outside it.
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
    // Needs at least one line in the store, which holds right after an append.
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
        // Reported as a removal followed by an insertion, both at 0 and with empty strings, so the
        // whole text is not built for the events.
        QAccessibleTextRemoveEvent removed(this, 0, QString());
        QAccessible::updateAccessibility(&removed);
        QAccessibleTextInsertEvent inserted(this, 0, QString());
        QAccessible::updateAccessibility(&inserted);
    }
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
    // Counts whole rows only: a viewport 308 pixels high with rows of 16 has 300 left between the
    // margins and shows 18.
    return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight);
}

void LogStreamView::UpdateScrollBar() {
    // A view that shows its newest row follows new ones; one read further back stays.
    const bool follow = scrollBar->value() >= scrollBar->maximum();
    // The value is the top row in sight: 100 rows with 30 visible give a last value of 70, and
    // fewer rows than fit give 0.
    const auto last = static_cast<int>(
        std::clamp<int64_t>(store.RowCount() - VisibleRows(), 0, std::numeric_limits<int>::max()));
    scrollBar->SetRange(last, VisibleRows(), follow);
    shownRows = store.RowCount();
}

QString LogStreamView::LineText(int line) const {
    const std::u16string_view text = store.Text(line);
    // QChar and char16_t share one layout, and this constructor copies, so the result outlives
    // later changes to the store's buffer.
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

void LogStreamView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The wrap comes first, as the scroll bar's range is worked out from its rows and row height.
    // A change of height alone keeps the wrap but still alters how many rows fit.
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
