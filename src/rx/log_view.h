#pragma once
// The log view's operations for the main window's handlers, over the stream view:
// entries go into its store at once (so the line count and the text always cover every
// entry appended), and the view repaints only when a batch is drawn.
#include <QStringList>
#include <string_view>

#include "rx/log_line_store.h"

class LogStreamView;

class LogView {
  public:
    explicit LogView(LogStreamView* view) : view(view) {}

    // Adds an entry; it begins on a new line of the view and shows with the next batch.
    // A marked entry's rows carry a marker beside its text (LogStreamView::Append).
    LogEntryRef Append(std::string_view entry, bool marked = false);
    // Marks an entry appended earlier, unless the view has been emptied since.
    void Mark(LogEntryRef entry);
    // Kept for callers that want the entries in before they look: they already are.
    void Flush() {}
    // Brings the view's scroll bar and picture up to date.
    void Draw();
    // The last Draw showed only rows that were not in sight at the Draw before.
    bool TurnedOver() const;
    // The lines the view holds as it shows them: every line break and every wrapped
    // continuation line counts.
    int LineCount();
    // LineCount() > limit, found without wrapping more lines than it takes to tell.
    bool LineCountExceeds(int limit);
    // The text of every line break's line, in order; empty when nothing was appended.
    QStringList Lines() const;
    // Empties the view.
    void Clear();

  private:
    LogStreamView* view;
};
