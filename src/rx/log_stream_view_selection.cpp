// Selecting in the log view with the mouse and the keys, copying, and the context menu.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "rx/log_stream_view.h"

namespace {

// Only the space ends a word; a tab counts as part of it.
bool IsBlank(char16_t c) {
    return c == u' ';
}

}  // namespace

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

// The order of the ends is kept: the caret lands on the second one, even if that is the smaller.
// This does not scroll; a caller that wants the caret in sight calls ShowPosition as well.
void LogStreamView::Select(int64_t from, int64_t to) {
    anchor = PositionOf(from);
    caret = PositionOf(to);
    SelectionChanged();
}

void LogStreamView::SelectAll() {
    Select(0, store.TextLength());
}

void LogStreamView::Copy() const {
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

// To be called once both anchor and caret are set, as the repaint, the clipboard and the
// accessibility event all read them.
void LogStreamView::SelectionChanged() {
    viewport()->update();
    QClipboard* clipboard = QApplication::clipboard();
    // Some platforms, such as X11, have a second clipboard that follows the selection. An empty
    // selection leaves it as it was, so a plain click does not wipe it.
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

// With extend the anchor stays and the selection grows or shrinks to the caret; without it both
// meet at the new position and the selection is empty.
void LogStreamView::MoveCaret(Position to, bool extend) {
    caret = to;
    if (!extend) {
        anchor = to;
    }
    ShowPosition(TextPosition(caret));
    SelectionChanged();
}

void LogStreamView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Stays set until the left button is released; mouse moves extend the selection only in
    // between.
    selecting = true;
    MoveCaret(PositionAtPoint(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LogStreamView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting) {
        return;
    }
    const QPoint point = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    // A drag beyond the upper or lower edge scrolls by one row for each move event. The position
    // is looked up after that, so it is found among the rows now in sight.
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
    // In "ab cde f" a double click at offset 4 gives 3 to 6, the word "cde". At a blank right
    // after a word, that word is taken; between two blanks the selection is empty. A drag that
    // follows does not change the word, as selecting is not set here.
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
    // The keys below need a line to move in, so an empty view leaves them to the base class.
    if (store.Empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int64_t position = CaretPosition();
    const QRect at = CharacterRect(position);
    // Aims at the middle of the target row, at the caret's x, and asks which position lies there.
    // With rows 16 high and the caret's row at y 100, one row down gives y 124. The point may lie
    // below the viewport; MoveCaret then scrolls that row into sight.
    const auto rowStep = [&](int rows) {
        // A caret out of sight has no rectangle, so the step starts from the top left of the view.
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
            // Home and End go by the whole line, not the wrapped row; with Control they go by the
            // whole text.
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
    // This shows the keys in the menu; keyPressEvent is what acts on them.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                                  [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    if (!menuActions.empty()) {
        menu.addSeparator();
        // The menu does not take ownership of actions added this way, so they outlive it and serve
        // again the next time.
        for (QAction* action : menuActions) {
            menu.addAction(action);
        }
    }
    menu.exec(event->globalPos());
}
