/*
 * Passes the log operations on to the stream view and its store, keeping no state but a pointer it
 * does not own.
 */
#include "rx/log_view.h"

#include <limits>

#include "rx/log_stream_view.h"

LogEntryRef LogView::Append(std::string_view entry, bool marked) {
    return view->Append(entry, marked);
}

void LogView::Mark(LogEntryRef entry) {
    view->Mark(entry);
}

void LogView::Draw() {
    view->Draw();
}

bool LogView::TurnedOver() const {
    return view->TurnedOver();
}

// A count too large for int is held at the largest int, so a comparison with a limit still comes
// out right.
int LogView::LineCount() {
    const int64_t rows = view->RowCount();
    return rows > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(rows);
}

bool LogView::LineCountExceeds(int limit) {
    return view->RowsExceed(limit);
}

QStringList LogView::Lines() const {
    QStringList lines;
    const LogLineStore& store = view->Store();
    lines.reserve(store.LineCount());
    // Goes by lines, not rows: a wrapped line gives one string.
    for (int line = 0; line < store.LineCount(); ++line) {
        lines.append(view->LineText(line));
    }
    return lines;
}

void LogView::Clear() {
    view->clear();
}
