#pragma once
// The main window's log view, made for a stream of entries: it keeps only what it shows
// (a LogLineStore), wraps lines from a per-character advance table, and lays out and
// paints only the rows in sight. The user scrolls, selects with the mouse or the keyboard
// and copies; while the view shows its newest row it follows new entries, and while the
// user reads further back it stays where it is. The few members named as Qt's text views
// name them (toPlainText, document()->blockCount(), clear, isReadOnly) answer as a
// read-only QPlainTextEdit with the same text would.
//
// Its members are defined by concern: the text, the wrap and the scroll bar in
// log_stream_view.cpp, the drawing in log_stream_view_painting.cpp, rows and points in
// log_stream_view_positions.cpp, selection, keys and the menu in
// log_stream_view_selection.cpp.
#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <vector>

#include "rx/log_line_store.h"
#include "rx/row_painter.h"

class QAction;
class SteadyScrollBar;

class LogStreamView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // A text position: a line of the store and a character offset (UTF-16 units) in it.
    struct Position {
        int line = 0;
        int offset = 0;
        friend bool operator==(const Position&, const Position&) = default;
        friend auto operator<=>(const Position&, const Position&) = default;
    };

    // Room between the text and the view's edges, as the text editor leaves it.
    static constexpr int kMargin = 4;

    explicit LogStreamView(QWidget* parent = nullptr);

    // Adds an entry; it shows at the next Draw. The rows of a marked entry carry a red
    // bar in the left margin; its text is the same as any other's.
    LogEntryRef Append(std::string_view entry, bool marked = false);
    // Marks an entry appended earlier, unless the view has been emptied since.
    void Mark(LogEntryRef entry);
    // Shows what the view holds decoded in the encoding, and what comes after it.
    void SetEncoding(TextEncoding encoding);
    TextEncoding Encoding() const { return store.Encoding(); }
    // Brings the scroll bar and the picture up to date with what was appended.
    void Draw();
    // The last Draw showed a view of rows none of which was in sight at the Draw before:
    // a view that follows entries coming faster than the draws, all of its rows new.
    bool TurnedOver() const { return turnedOver; }
    // Empties the view.
    void clear();
    // An entry of the window's own for the context menu, after the text entries.
    void AddMenuAction(QAction* action) { menuActions.push_back(action); }
    // The wrapped rows the view holds at its current width and font.
    int64_t RowCount();
    // RowCount() > limit, wrapping no more of it than it takes to tell.
    bool RowsExceed(int64_t limit);
    // The text of one line (a line break's line), as shown.
    QString LineText(int line) const;
    const LogLineStore& Store() const { return store; }

    // The text editor's answers: the whole text, lines joined by '\n'; the number of
    // lines (one while empty, as a document always holds a block).
    QString toPlainText() const;
    struct Document {
        const LogStreamView* view;
        int blockCount() const { return std::max(1, view->store.LineCount()); }
    };
    const Document* document() const { return &documentView; }
    bool isReadOnly() const { return true; }

    // Selection and caret, in text positions (see LogLineStore).
    bool HasSelection() const { return anchor != caret; }
    QString SelectedText() const;
    void Select(int64_t from, int64_t to);
    void SelectAll();
    void Copy() const;
    int64_t CaretPosition() const { return TextPosition(caret); }
    int64_t SelectionStart() const { return TextPosition(std::min(anchor, caret)); }
    int64_t SelectionEnd() const { return TextPosition(std::max(anchor, caret)); }
    // The first and the last row in sight.
    int64_t FirstVisibleRow() const;
    int64_t LastVisibleRow() const;
    // Where a text position is drawn, in viewport coordinates (empty when out of sight),
    // and the text position under a viewport point.
    QRect CharacterRect(int64_t position) const;
    int64_t PositionAt(QPoint point) const;
    int64_t TextPosition(Position p) const;
    Position PositionOf(int64_t text) const;
    int RowHeight() const { return rowHeight; }
    // Scrolls so that the text position is in sight.
    void ShowPosition(int64_t position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    std::vector<QAction*> menuActions;
    // Wraps anew when the width or the font changed since the last wrap.
    void KeepWrapCurrent();
    void UpdateScrollBar();
    int VisibleRows() const;
    // The row of a position.
    int64_t RowOf(Position p) const;
    Position PositionAtPoint(QPoint point) const;
    // The position one character before or after (direction -1 or 1), never inside one.
    Position Step(Position from, int direction) const;
    // Keeps the selection inside the text after a line was decoded anew.
    void KeepSelectionInText();
    // Tells the assistive tools that the whole text changed.
    void TextReplaced();
    void MoveCaret(Position to, bool extend);
    void SelectionChanged();

    LogLineStore store;
    SteadyScrollBar* scrollBar;
    Document documentView{this};
    int wrappedWidth = -1;
    QFont wrappedFont;
    int rowHeight = 1;
    int ascent = 0;
    int64_t shownRows = 0;  // the rows the scroll bar was last set for
    // The last line at the last Draw: an append may still change it (a character cut
    // between packets is put together there), so a Draw repaints from its first row on.
    // -1 when everything is to be repainted.
    int drawnLastLine = -1;
    bool turnedOver = false;
    bool painting = false;
    // Where the rows are drawn: below the top margin, whole rows only; the partly
    // visible row below them is drawn but never scrolled.
    QRect RowsArea() const;
    // Repaints the viewport from the row on (a row above the view: all of it).
    void UpdateFromRow(int64_t row);
    Position anchor;
    Position caret;
    bool selecting = false;
    RowPainter rowPainter;
};
