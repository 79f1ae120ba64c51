#include "rx/log_view.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "rx/rx_render.h"

namespace {

// The view lays its text out at the width of its viewport (it wraps at the widget's
// width); a new width lays everything out anew.
int LayoutWidth(const QPlainTextEdit* view) {
    return view->viewport()->width();
}

// Lays the block out as the view does and returns its lines.
int BlockLines(QAbstractTextDocumentLayout* layout, const QTextBlock& block) {
    layout->blockBoundingRect(block);
    return block.layout()->lineCount();
}

}  // namespace

LogView::LogView(QPlainTextEdit* view) : view(view) {
    UseFastText();
}

void LogView::UseFastText() {
    // Received text needs no shaping (no ligatures, no kerning): laying it out without
    // is several times faster, and every line is laid out once to be counted.
    if (view->font().styleStrategy() & QFont::PreferNoShaping) {
        return;
    }
    QFont font = view->font();
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::PreferNoShaping));
    view->setFont(font);
}

void LogView::Append(std::string_view entry) {
    if (pendingEntries) {
        pending.append(QLatin1Char('\n'));
    }
    AppendViewText(pending, entry);
    pendingEntries = true;
}

void LogView::Flush() {
    if (!pendingEntries) {
        return;
    }
    UseFastText();
    QTextDocument* document = view->document();
    // An empty document may already show one empty entry; the batch then starts on the
    // line after it (appendPlainText would fill that empty line instead).
    const bool empty = document->isEmpty();
    if (empty && hasEntries) {
        pending.prepend(QLatin1Char('\n'));
    }
    const int first = empty && !hasEntries ? 0 : document->blockCount();
    // The view repaints only when a batch is drawn, not at every flush in between.
    if (view->updatesEnabled()) {
        view->setUpdatesEnabled(false);
    }
    view->appendPlainText(pending);
    pending.clear();
    pendingEntries = false;
    hasEntries = true;
    if (CountStillValid()) {
        CountFrom(document->findBlockByNumber(first));
    } else {
        Recount();
    }
}

void LogView::Draw() {
    Flush();
    if (!view->updatesEnabled()) {
        view->setUpdatesEnabled(true);  // repaints what changed meanwhile
    }
}

int LogView::LineCount() {
    Flush();
    if (!CountStillValid()) {
        Recount();
    }
    return lines;
}

QStringList LogView::Lines() {
    Flush();
    QStringList result;
    if (!hasEntries) {
        return result;
    }
    for (QTextBlock block = view->document()->firstBlock(); block.isValid(); block = block.next()) {
        result.append(block.text());
    }
    return result;
}

void LogView::Clear() {
    view->clear();
    view->setUpdatesEnabled(true);
    pending.clear();
    pendingEntries = false;
    hasEntries = false;
    lines = 0;
    layoutsKeptFrom = 0;
}

bool LogView::CountStillValid() const {
    return LayoutWidth(view) == countedWidth && view->document()->defaultFont() == countedFont;
}

void LogView::CountFrom(const QTextBlock& first) {
    QAbstractTextDocumentLayout* layout = view->document()->documentLayout();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines += BlockLines(layout, block);
    }
    DropOldLayouts();
}

void LogView::DropOldLayouts() {
    // The newest blocks keep their layouts, since they are the ones the view paints
    // while it follows new entries; older ones drop theirs (the view lays out again
    // what it scrolls to), so memory stays with the text rather than its layouts.
    QTextDocument* document = view->document();
    const int end = document->blockCount() - kKeptLayouts;
    if (end <= layoutsKeptFrom) {
        return;
    }
    QTextBlock block = document->findBlockByNumber(layoutsKeptFrom);
    for (int n = layoutsKeptFrom; n < end && block.isValid(); ++n, block = block.next()) {
        block.clearLayout();
    }
    layoutsKeptFrom = end;
}

void LogView::Recount() {
    countedWidth = LayoutWidth(view);
    countedFont = view->document()->defaultFont();
    lines = 0;
    layoutsKeptFrom = 0;
    if (hasEntries) {
        CountFrom(view->document()->firstBlock());
    }
}
