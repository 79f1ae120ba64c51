// The log view of the main window: entries and the filter, the size limit counting
// lines as the view shows them, pause and resume with the frozen copy, "Clear", the
// batches, and the filter box colours.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "receive_fixture.h"
#include "rx/log_stream_view.h"
#include "rx/view_font.h"

namespace {

using namespace std::string_literals;

// The line that closes the paused copy, after an empty line. The pause tests compare it whole, so
// it must match the program's text character by character.
const QString kStop = QStringLiteral(">>>>>>>>>> STOP <<<<<<<<<<");

class LogViewTest : public ReceiveFixture {
  protected:
    // A true result does not mean that the entry is shown: the filter tests also add entries
    // through here that the filter drops. A failed assertion leaves this helper, not the test that
    // called it.
    void Add(const std::string& line) { ASSERT_TRUE(form.AddLogLine(line)); }
    // Nothing is drawn here, so a test that reads the scroll bar afterwards calls FlushLogView()
    // first.
    void AddMany(int count, const std::string& line) {
        for (int i = 0; i < count; ++i) {
            Add(line);
        }
    }
    // Splitting keeps empty parts, so the empty line before the stop line is compared too. An
    // empty copy would give a list of one empty string, not an empty list.
    QStringList Frozen() const { return form.SecondWindow->toPlainText().split(QLatin1Char('\n')); }
    // For tests that depend on the view's real width or its scroll range, which are settled once
    // the window is laid out and on screen.
    void ShowWindow() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(LogViewTest, EveryEntryBeginsOnANewLineEvenAfterAnEmptyOne) {
    // The s suffix keeps the zero byte: as a plain literal this would be an empty string.
    Add("\0"s);  // a received single byte: nothing of it shows
    Add("B\0"s);
    Add("\0"s);
    Add("C\r\nD");
    EXPECT_EQ(Shown(), (QStringList{"", "B", "", "C", "D"}));
}

TEST_F(LogViewTest, AnEntrysOwnLineEndIsNeitherDrawnNorAnEmptyLine) {
    Add("OK\r\0"s);  // received, its final CR LF ended
    Add("cmd\r\n");  // sent with a CR LF tail
    Add("cmd\r");
    // A CR inside the text is no line end: it stays in its line as a control picture, while the CR
    // just before the closing zero byte above is dropped.
    Add("in\rside\0"s);
    EXPECT_EQ(Shown(), (QStringList{"OK", "cmd", "cmd", QStringLiteral("in\u240Dside")}));
}

TEST_F(LogViewTest, ReceivedMarkupIsShownAsItIs) {
    // Were the entry taken as rich text, the tags would vanish and the entity would turn into "<".
    Add("<b>bold</b> &lt; <img src=x>\0"s);
    EXPECT_EQ(Shown(), QStringList{"<b>bold</b> &lt; <img src=x>"});
}

// The filter is applied when an entry is added. Changing it later neither removes "first", added
// under an empty filter, nor brings back "no match".
TEST_F(LogViewTest, FilterDropsNewEntriesAndKeepsThoseShown) {
    Add("first");
    form.FiltrLog->setText(QStringLiteral("OK"));
    Add("no match");
    Add("OK here");
    form.FiltrLog->setText(QString());
    Add("all again");
    EXPECT_EQ(Shown(), (QStringList{"first", "OK here", "all again"}));
}

TEST_F(LogViewTest, FilterComparesWindows1251Bytes) {
    // The filter is typed as Unicode but the entries are bytes. These five letters must become the
    // five bytes EE F2 E2 E5 F2; as UTF-8 they would be ten bytes and match nothing.
    form.FiltrLog->setText(QStringLiteral("ответ"));
    Add("\xEE\xF2\xE2\xE5\xF2: 1");  // "ответ: 1"
    Add("answer");
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ответ: 1")});
}

TEST_F(LogViewTest, StampedEntriesCarryTheClockAndTheDirection) {
    form.VisTime->setChecked(true);
    // The clock is fixed, so the stamp can be compared whole. Each part is padded with zeros:
    // 8:07:06 and 5 ms give 08:07:06:005.
    program.env.clock = QDateTime(QDate(2027, 1, 6), QTime(8, 7, 6, 5));
    const std::string sent = form.MakeLogLine(LogDirection::TX, "cmd");
    EXPECT_EQ(sent, " [ 08:07:06:005 > ] cmd");
    Add(sent);
    EXPECT_EQ(Shown(), QStringList{" [ 08:07:06:005 > ] cmd"});
    // MakeLogLine() just builds the text and leaves the entry's own line end in place; that end is
    // dropped later, when the view shows the entry.
    EXPECT_EQ(form.MakeLogLine(LogDirection::RX, "OK\r\n"), " [ 08:07:06:005 < ] OK\r\n");
    form.VisTime->setChecked(false);
    EXPECT_EQ(form.MakeLogLine(LogDirection::TX, "cmd"), "cmd");
}

TEST_F(LogViewTest, BatchesAreDrawnByTheEventLoop) {
    AddMany(3, "line");
    // The view is read directly, with no flush before it, so the drawing has to come from the
    // event loop that this wait runs.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.MainWindow->document()->blockCount() == 3; }, 5000));
    EXPECT_EQ(form.MainWindow->toPlainText(), QStringLiteral("line\nline\nline"));
}

TEST_F(LogViewTest, TrimEmptiesTheViewBeyond5000Lines) {
    // The limit itself is still allowed: 5000 lines stay, and the 5001st empties the whole view,
    // not just its oldest lines.
    AddMany(5000, "x");
    form.TrimLog();
    EXPECT_EQ(form.MainWindow->document()->blockCount(), 5000);
    Add("one more");
    form.TrimLog();
    EXPECT_EQ(Shown(), QStringList());
    Add("after");
    EXPECT_EQ(Shown(), QStringList{"after"});
}

TEST_F(LogViewTest, TrimCountsLineBreaksInsideEntries) {
    // 4999 lines and an entry of two make 5001, one too many, though there are just 5000 entries.
    AddMany(4999, "x");
    Add("a\r\nb");
    form.TrimLog();
    EXPECT_EQ(Shown(), QStringList());
}

TEST_F(LogViewTest, TrimCountsWrappedLines) {
    ShowWindow();
    AddMany(4999, "x");
    form.TrimLog();
    EXPECT_EQ(form.MainWindow->document()->blockCount(), 4999);
    Add(std::string(400, 'W'));  // wider than the view: wraps
    form.TrimLog();
    EXPECT_EQ(Shown(), QStringList());
}

TEST_F(LogViewTest, TrimFollowsTheViewsWidth) {
    ShowWindow();
    // One line each keeps 2600 entries under the limit. Once each takes at least two, they make
    // 5200 or more, so the same entries must go.
    AddMany(2600, std::string(60, 'm'));
    form.TrimLog();
    ASSERT_EQ(form.MainWindow->document()->blockCount(), 2600);
    form.MainWindow->resize(120, form.MainWindow->height());  // now every entry wraps
    form.TrimLog();
    EXPECT_EQ(Shown(), QStringList());
}

// Cyrillic capital Zhe in UTF-8, count times.
std::string Utf8Letters(int count) {
    std::string letters;
    for (int i = 0; i < count; ++i) {
        letters += "\xD0\x96";
    }
    return letters;
}

// Makes the view as wide as halfway between the widths of the letters in UTF-8 (one
// character each) and in Windows-1251 (two each): one line in the first, two in the other.
void FitBetweenTheEncodings(TForm1& form, const std::string& letters) {
    const QFontMetrics metrics(UnshapedFont(form.MainWindow->font()));
    const int utf8 = metrics.horizontalAdvance(QString::fromStdString(letters));
    const int cp1251 = metrics.horizontalAdvance(FromCp1251(letters));
    // What the view's width holds besides the text: its frame, a scroll bar if there is one, and
    // the margin on both sides.
    const int around = form.MainWindow->width() - form.MainWindow->viewport()->width() +
                       2 * LogStreamView::kMargin;
    // Say the letters take 400 pixels in UTF-8 and 700 in Windows-1251: the room becomes 550,
    // enough for the first on one line and for the second on two.
    form.MainWindow->resize(around + (utf8 + cp1251) / 2, form.MainWindow->height());
}

// What makes the same entries take more lines, with no entry coming after it: the
// housekeeping tick still keeps the limit, woken by the change.
struct MoreLines {
    const char* name;
    std::string entry;  // 4000 of them, one line each before the change
    // Has to pass the limit by itself: 4000 entries that go from one line to two make 8000.
    std::function<void(TForm1&)> change;
    // Runs before the entries are added, for a case that needs another starting state; by default
    // it does nothing.
    std::function<void(TForm1&)> before = [](TForm1&) {};
    friend void PrintTo(const MoreLines& row, std::ostream* out) { *out << row.name; }
};

class LimitAfterAChange : public LogViewTest, public ::testing::WithParamInterface<MoreLines> {};

TEST_P(LimitAfterAChange, EmptiesTheViewWithoutAnotherEntry) {
    ShowWindow();
    GetParam().before(form);
    AddMany(4000, GetParam().entry);
    form.FlushLogView();
    // The tick has to be at rest first, or finding it awake after the change would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return form.housekeeping.Resting(); }));
    // Guards the case itself: had the entries already wrapped, the limit would be passed without
    // the change.
    ASSERT_FALSE(form.rx->view.LineCountExceeds(ReceiveState::kMaxLogLines));
    GetParam().change(form);
    ASSERT_TRUE(form.rx->view.LineCountExceeds(ReceiveState::kMaxLogLines));
    // Woken at once, as the plain 10 ms tick would come, not at the next second.
    EXPECT_FALSE(form.housekeeping.Resting());
    // The test never calls TrimLog(), so emptying the view is left to the tick, which runs while
    // this waits.
    EXPECT_TRUE(WaitFor([&] { return Shown().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    SizeLimit, LimitAfterAChange,
    ::testing::Values(MoreLines{"LargerFont", std::string(60, 'm'),
                                [](TForm1& form) {
                                    for (int i = 0; i < 10; ++i) {
                                        form.SriftClick(true);
                                    }
                                }},
                      MoreLines{"NarrowerView", std::string(60, 'm'),
                                [](TForm1& form) {
                                    form.MainWindow->resize(form.MainWindow->width() / 3,
                                                            form.MainWindow->height());
                                }},
                      // Each of these letters is two characters in Windows-1251.
                      MoreLines{"Windows1251InsteadOfUtf8", Utf8Letters(40),
                                [](TForm1& form) { form.rx->SetEncoding(TextEncoding::Cp1251); },
                                [](TForm1& form) {
                                    // Set before the entries come, so that 40 letters count as 40
                                    // characters on one line. The change then reads the same 80
                                    // bytes as 80 characters.
                                    form.rx->SetEncoding(TextEncoding::Utf8);
                                    FitBetweenTheEncodings(form, Utf8Letters(40));
                                }}),
    [](const ::testing::TestParamInfo<MoreLines>& info) { return info.param.name; });

TEST_F(LogViewTest, ViewFollowsNewEntriesAtTheBottom) {
    ShowWindow();
    AddMany(200, "row");
    form.FlushLogView();
    const QScrollBar* bar = form.MainWindow->verticalScrollBar();
    // Without a range to scroll, the next check would compare 0 with 0 and pass for a view that
    // does not follow.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(LogViewTest, ResumedViewShowsTheNewestEntries) {
    ShowWindow();
    AddMany(200, "before");
    form.FlushLogView();
    form.StartStopClick();
    AddMany(200, "meanwhile");
    // No flush follows, so resuming must itself draw the waiting entries and scroll down to them.
    form.StartStopClick();
    const QScrollBar* bar = form.MainWindow->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(Shown().size(), 400);
}

TEST_F(LogViewTest, PauseShowsAFrozenCopyWithTheStopLineAndLeavesTheClipboard) {
    // Put there first to show that the copy is not made by way of the clipboard, which would
    // overwrite the user's text.
    QApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    Add("A");
    Add("B\r\nC\0"s);
    form.StartStopClick();
    EXPECT_TRUE(form.rx->logPaused);
    EXPECT_EQ(form.StartStop->text(), QStringLiteral(">"));
    EXPECT_TRUE(form.MainWindow->isHidden());
    EXPECT_FALSE(form.SecondWindow->isHidden());
    EXPECT_EQ(Frozen(), (QStringList{"A", "B", "C", "", kStop}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));

    // While paused, entries still go to the hidden view: the copy stays as it was, and the entry
    // appears after resuming.
    Add("while paused");
    EXPECT_EQ(Frozen(), (QStringList{"A", "B", "C", "", kStop}));
    form.StartStopClick();
    EXPECT_FALSE(form.rx->logPaused);
    EXPECT_EQ(form.StartStop->text(), QStringLiteral("||"));
    EXPECT_FALSE(form.MainWindow->isHidden());
    EXPECT_TRUE(form.SecondWindow->isHidden());
    EXPECT_EQ(form.SecondWindow->toPlainText(), QString());
    EXPECT_EQ(Shown(), (QStringList{"A", "B", "C", "while paused"}));
}

// Characters that the text editor of the frozen copy takes for a line or paragraph end,
// which the view shows inside their line: the copy keeps the view's lines, and shows
// each as a character that could not be shown.
struct Separator {
    const char* name;
    const char* utf8;
    friend void PrintTo(const Separator& row, std::ostream* out) { *out << row.name; }
};

class FrozenSeparator : public LogViewTest, public ::testing::WithParamInterface<Separator> {};

TEST_P(FrozenSeparator, KeepsTheLineItIsIn) {
    form.rx->SetEncoding(TextEncoding::Utf8);
    Add("a"s + GetParam().utf8 + "b\r\nc");
    ASSERT_EQ(form.rx->view.Lines().size(), 2);
    form.StartStopClick();
    // Two lines, the empty one and the stop line. The text is compared as well, because a line
    // separator starts no new block, yet toPlainText() turns it into a line feed.
    EXPECT_EQ(form.SecondWindow->document()->blockCount(), 4);
    EXPECT_EQ(Frozen(), (QStringList{QStringLiteral("a\uFFFDb"), "c", "", kStop}));
    // Copying takes another way out of the editor than toPlainText(), so the clipboard is checked
    // on its own.
    form.SecondWindow->selectAll();
    form.SecondWindow->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\uFFFDb\nc\n\n") + kStop);
}

// The last two are U+FDD0 and U+FDD1, which Qt's text document uses inside itself to mark where a
// frame starts and ends.
INSTANTIATE_TEST_SUITE_P(Utf8, FrozenSeparator,
                         ::testing::Values(Separator{"LineSeparator", "\xE2\x80\xA8"},
                                           Separator{"ParagraphSeparator", "\xE2\x80\xA9"},
                                           Separator{"FrameStart", "\xEF\xB7\x90"},
                                           Separator{"FrameEnd", "\xEF\xB7\x91"}),
                         [](const ::testing::TestParamInfo<Separator>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LogViewTest, PausingAnEmptyViewShowsTheEmptyLineAndTheStopLine) {
    QTest::mouseClick(form.StartStop, Qt::LeftButton);
    // One empty line, not two: an empty view adds no line of its own before the one that precedes
    // the stop line.
    EXPECT_EQ(Frozen(), (QStringList{"", kStop}));
}

TEST_F(LogViewTest, PausingAgainMakesAFreshCopy) {
    Add("old");
    form.StartStopClick();
    // Resumes; the next click pauses again. The second copy holds both entries and a single stop
    // line, so the first one never got into the live view.
    form.StartStopClick();
    Add("new");
    form.StartStopClick();
    EXPECT_EQ(Frozen(), (QStringList{"old", "new", "", kStop}));
}

TEST_F(LogViewTest, ClearWhilePausedEmptiesTheHiddenViewOnly) {
    Add("before");
    form.StartStopClick();
    // "Clear" acts on the live view although it is hidden, so "before" stays in the copy until
    // resuming and is gone afterwards.
    QTest::mouseClick(form.BTLog, Qt::LeftButton);
    Add("after clear");
    EXPECT_EQ(Frozen(), (QStringList{"before", "", kStop}));
    form.StartStopClick();
    EXPECT_EQ(Shown(), QStringList{"after clear"});
}

TEST_F(LogViewTest, TrimWhilePausedSparesTheFrozenCopy) {
    Add("kept in the copy");
    form.StartStopClick();
    // With the first entry this makes 5002 lines in the hidden view, which keeps its limit while
    // paused.
    AddMany(5001, "y");
    form.TrimLog();
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(Frozen(), (QStringList{"kept in the copy", "", kStop}));
}

TEST_F(LogViewTest, FilterBoxColours) {
    const QColor mainColour = Background(&form);
    EXPECT_EQ(Background(form.FiltrLog), mainColour);
    QTest::mouseClick(form.FiltrLog, Qt::LeftButton);
    EXPECT_EQ(Background(form.FiltrLog), WindowColour());
    // Emitted by hand, so the test needs no other widget to take the focus. Left empty, the box
    // goes back to the form's colour.
    emit form.FiltrLog->FocusLeft();
    EXPECT_EQ(Background(form.FiltrLog), mainColour);
    // With a filter set, the box keeps the window colour after the focus has left, so an active
    // filter stays visible.
    form.FiltrLog->setText(QStringLiteral("OK"));
    emit form.FiltrLog->FocusLeft();
    EXPECT_EQ(Background(form.FiltrLog), WindowColour());
}

}  // namespace
