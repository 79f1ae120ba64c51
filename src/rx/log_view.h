#pragma once
// The log view over a QPlainTextEdit. Entries are gathered and drawn in batches, since
// drawing each entry on its own cannot keep up with a fast line; the number of lines
// the view shows (wrapped continuation lines included) is kept as batches go in rather
// than recounted. Every question about the contents (lines, text) first puts in what is
// gathered, so the answer always covers every entry appended; the view itself repaints
// only when a batch is drawn.
#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

class QPlainTextEdit;
class QTextBlock;

class LogView {
  public:
    // Blocks at the end of the view that keep their layouts.
    static constexpr int kKeptLayouts = 200;

    explicit LogView(QPlainTextEdit* view);

    // Adds an entry; it begins on a new line of the view and is drawn with the next batch.
    void Append(std::string_view entry);
    bool HasPending() const { return pendingEntries; }
    // Puts the gathered entries into the view, which holds its repaint until Draw.
    void Flush();
    // Flushes and lets the view repaint.
    void Draw();
    // The lines the view holds as it shows them: every line break and every wrapped
    // continuation line counts.
    int LineCount();
    // The text of every line break's line, in order; empty when nothing was appended.
    QStringList Lines();
    // Empties the view.
    void Clear();

  private:
    void UseFastText();
    bool CountStillValid() const;
    void DropOldLayouts();
    void CountFrom(const QTextBlock& first);
    void Recount();

    QPlainTextEdit* view;
    QString pending;
    bool pendingEntries = false;
    bool hasEntries = false;  // the view holds at least one entry (maybe an empty one)
    int lines = 0;
    int layoutsKeptFrom = 0;  // blocks before this one have dropped their layouts
    // The width and font the line count was made for; a change means a recount.
    int countedWidth = -1;
    QFont countedFont;
};
