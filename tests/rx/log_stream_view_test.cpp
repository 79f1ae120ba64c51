// The stream log view: where its lines wrap, in Windows-1251 and in UTF-8, compared with
// Qt's own text layout for the same font and width; selection and copy with the mouse and
// the keyboard; what the accessibility interface reports of it; and marked entries.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <functional>

#include "app/main_window.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "rx/rx_render.h"
#include "rx/view_font.h"
#include "support/window_fixture.h"

namespace {

using namespace std::string_literals;

// The starts of the lines Qt's text layout makes of the text at that width (pixels).
std::vector<size_t> QtLineStarts(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<size_t> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(static_cast<size_t>(line.textStart()));
    }
    layout.endLayout();
    return starts;
}

// The starts of the lines our wrap makes of a text of that size, from the end of the
// line that starts at a place.
template <typename LineEnd>
std::vector<size_t> LineStarts(size_t size, const LineEnd& lineEnd) {
    std::vector<size_t> starts{0};
    for (size_t p = 0; p < size;) {
        p = lineEnd(p);
        if (p < size) {
            starts.push_back(p);
        }
    }
    return starts;
}

std::vector<size_t> OurLineStarts(std::string_view bytes, const CharMetrics& metrics,
                                  int32_t width64) {
    return LineStarts(bytes.size(),
                      [&](size_t p) { return WrapLineEnd(bytes, p, metrics, width64); });
}

struct WrapCase {
    const char* name;
    std::string bytes;
    std::string widthOf;  // the line is as wide as these bytes, plus extra pixels
    int extra;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class LineWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LineWrap, BreaksWhereQtsTextLayoutBreaks) {
    const WrapCase& c = GetParam();
    const QFont font = UnshapedFont(QApplication::font());
    const CharMetrics metrics = ViewMetrics(font);
    int32_t width64 = c.extra * 64;
    for (char b : c.widthOf) {
        width64 += metrics.advance[static_cast<unsigned char>(b)];
    }
    const QString text = ViewText(c.bytes);
    ASSERT_EQ(static_cast<size_t>(text.size()), c.bytes.size());
    const std::vector<size_t> qt = QtLineStarts(text, font, width64 / 64.0);
    EXPECT_EQ(OurLineStarts(c.bytes, metrics, width64), qt);
    EXPECT_EQ(WrappedLineCount(c.bytes, metrics, width64), static_cast<int>(qt.size()));
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Long words of letters and digits, Latin and Cyrillic, with a blank or a soft hyphen
// now and then, in a fixed order (a linear congruential sequence): lines that break
// anywhere, mostly, as binary data's do.
std::string LongWords(size_t size) {
    const std::string letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "\xC0\xC1\xC2\xC6\xC8\xCC\xD8\xD9\xDE\xDF\xE0\xE6\xEC\xF8\xF9\xFE\xFF";
    std::string bytes;
    uint32_t x = 12345;
    while (bytes.size() < size) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = (x >> 16) % 100;
        bytes.push_back(r == 0 ? ' ' : r == 1 ? '\xAD' : letters[(x >> 8) % letters.size()]);
    }
    return bytes;
}

const std::string kCyrillic = "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 \xC6\xC6\xC6\xC6";
const std::string kControls = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B\x0C\x0E\x7F";

INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrap,
    ::testing::Values(
        WrapCase{"ExactlyTheWidth", std::string(20, 'x'), std::string(20, 'x'), 0},
        WrapCase{"OneCharacterOver", std::string(21, 'x'), std::string(20, 'x'), 0},
        WrapCase{"GlyphReachingPastItsAdvance", std::string(10, 'W'), std::string(10, 'W'), 0},
        WrapCase{"GlyphReachingPastItsAdvanceAtTheEnd", "////////", "//", 0},
        WrapCase{"GlyphReachingPastItsAdvanceBeforeABlank", "// // /// //", "//", 0},
        WrapCase{"WordsBreakAtBlanks", "one two three four five six", "one two thr", 0},
        WrapCase{"LongWordStartsOnItsOwnLine", "aa " + std::string(40, 'b') + " cc",
                 std::string(10, 'x'), 0},
        WrapCase{"BlanksHangAtTheLineEnd", "ab      cd", "ab  ", 0},
        WrapCase{"BlankRunWiderThanTheLine", "ab" + std::string(30, ' ') + "cd", "abcd", 0},
        WrapCase{"LeadingBlanks", std::string(12, ' ') + "cd", "ab  ", 0},
        WrapCase{"HexPairs", "4F 4B 0D 0A 4F 4B 0D 0A 4F 4B 0D 0A 4F", "4F 4B 0D", 1},
        WrapCase{"ControlPictures", kControls + kControls, kControls.substr(0, 5), 0},
        WrapCase{"Cyrillic", kCyrillic + " " + kCyrillic, kCyrillic.substr(0, 9), 0},
        // A soft hyphen takes no room inside a line and lets it break after it, showing
        // a hyphen at the end.
        WrapCase{"SoftHyphensInBinaryData", Repeat("ab\xAD", 30), std::string(20, 'x'), 0},
        WrapCase{"SoftHyphensBeforeBlanks", Repeat("abc\xAD ", 12), std::string(20, 'x'), 0},
        WrapCase{"SoftHyphenAfterAWordWiderThanTheLine",
                 std::string(30, 'w') + "\xAD" + std::string(30, 'w'), std::string(20, 'x'), 0},
        WrapCase{"LongWordsBreakAnywhere", LongWords(2000), std::string(30, 'x'), 0},
        WrapCase{"LongWordsInANarrowLine", LongWords(300), "xx", 0},
        WrapCase{"NarrowerThanOneCharacter", "WWW", "", 2}, WrapCase{"Empty", "", "xx", 0}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// UTF-8 lines (the bytes and the width in UTF-8) break where Unicode's line-breaking
// rules allow, as Qt's text layout applies them: ideographs between any two, after a
// hyphen, inside a run of some symbols.
class Utf8LineWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Utf8LineWrap, BreaksWhereQtsTextLayoutBreaks) {
    const WrapCase& c = GetParam();
    const QFont font = UnshapedFont(QApplication::font());
    const CharMetrics metrics = ViewMetrics(font);
    const std::u16string room = ViewText(c.widthOf, TextEncoding::Utf8).toStdU16String();
    const int32_t width64 = c.extra * 64 + TextAdvance(room, 0, room.size(), metrics);
    const QString shown = ViewText(c.bytes, TextEncoding::Utf8);
    const std::u16string text = shown.toStdU16String();
    const std::vector<uint32_t> breaks = LineBreaks(text);
    const std::vector<size_t> qt = QtLineStarts(shown, font, width64 / 64.0);
    EXPECT_EQ(LineStarts(text.size(),
                         [&](size_t p) { return WrapLineEnd(text, breaks, p, metrics, width64); }),
              qt);
    EXPECT_EQ(WrappedLineCount(text, breaks, metrics, width64), static_cast<int>(qt.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8LineWrap,
    ::testing::Values(
        WrapCase{"CyrillicWords", "привет мир как дела у тебя", "привет ми", 0},
        WrapCase{"GreekWords", "αβγδε ζηθικ λμνξο πρστυ", "αβγδε ζη", 0},
        WrapCase{"SymbolsBetweenBlanks", "≤ 5 °C → ±0.5 Ω ∑ µ ≈ ∞", "≤ 5 °C →", 0},
        WrapCase{"EuroSignsBreakBetweenEachOther", "€€€€€€€€€€€€", "€€€€€", 1},
        WrapCase{"HyphenEndsAWord", "well-known-long-words", "well-kno", 0},
        WrapCase{"IdeographsBreakAnywhere", "中文字符中文字符中文字符", "中文字符中", 1},
        WrapCase{"IdeographicPunctuationStaysWithItsWord", "中文，中文。中文（中文）中文",
                 "中文，中", 1},
        WrapCase{"IdeographsAmongLatinWords", "abc中文def中文 ghi jkl", "abc中文", 1},
        WrapCase{"Kana", "ひらがなぁぁーーカタカナ", "ひらが", 1},
        WrapCase{"InvalidBytes", "\xFF\xFE\xFD abc \x80\x80\x80\x80\x80\x80", "\xFF\xFE", 0},
        WrapCase{"ControlPictures", "\x01\x02\x03 \x04\x05\x06\x07\x08", "\x01\x02", 0},
        WrapCase{"SoftHyphens", Repeat("сло\xC2\xAD", 12), "слослослос", 0},
        WrapCase{"BeyondTheBasicPlane", "😀😀😀 😀😀😀😀 😀", "😀😀😀😀", 0},
        // е and U+0308 COMBINING DIAERESIS: the mark stays with its letter.
        WrapCase{"CombiningMarks",
                 Repeat("\xD0\xB5\xCC\x88", 5) + " " + Repeat("\xD0\xB5\xCC\x88", 9),
                 Repeat("\xD0\xB5\xCC\x88", 4), 0},
        WrapCase{"NarrowerThanOneIdeograph", "中中中", "", 2}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

class StreamView : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    TForm1& form = program.form;
    LogStreamView& view = *form.MainWindow;

    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void Add(const std::string& entry) {
        ASSERT_TRUE(form.AddLogLine(entry));
        form.FlushLogView();
    }
    // The middle of a character's cell in the viewport.
    QPoint At(int64_t position) const { return view.CharacterRect(position).center(); }
    // Adds the line count times; at every width the view then holds the rows Qt's text
    // layout makes of it.
    void ExpectRowsAsQtAtEveryWidth(const std::string& line, int count, TextEncoding encoding) {
        for (int i = 0; i < count; ++i) {
            Add(line);
        }
        const QFont font = UnshapedFont(view.font());
        for (int width : {900, 333, 120, 61}) {
            SCOPED_TRACE(width);
            view.resize(width, view.height());
            const qreal room = view.viewport()->width() - 2 * LogStreamView::kMargin;
            const auto expected = QtLineStarts(ViewText(line, encoding), font, room).size();
            EXPECT_EQ(view.RowCount(), static_cast<int64_t>(expected) * count);
        }
    }
};

TEST_F(StreamView, AWidthChangeRewrapsEveryLineAsQtWould) {
    ExpectRowsAsQtAtEveryWidth("alpha beta gamma delta " + std::string(70, 'z') + " omega", 50,
                               TextEncoding::Cp1251);
}

TEST_F(StreamView, InUtf8AWidthChangeRewrapsEveryLineAsQtWould) {
    form.rx->SetEncoding(TextEncoding::Utf8);
    ExpectRowsAsQtAtEveryWidth("Сообщение: 中文字符中文字符，中文。 well-known € € ≤ 5 °C αβγ", 20,
                               TextEncoding::Utf8);
}

TEST_F(StreamView, MouseSelectionIsCopiedWithTheKeyboard) {
    Add("first line");
    Add("second line\r\nthird");
    // From "line" of the first line to "sec" of the second.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, At(6));
    QTest::mouseMove(view.viewport(), At(14));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, At(14));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line\nsec"));
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line\nsec"));

    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line\nsecond line"));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("first line\nsecond line\nthird"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(13));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("second"));
}

TEST_F(StreamView, ASelectionStaysOnItsTextWhileEntriesArrive) {
    Add("keep this");
    view.Select(5, 9);
    for (int i = 0; i < 100; ++i) {
        Add("more");
    }
    EXPECT_EQ(view.SelectedText(), QStringLiteral("this"));
    form.BTLogClick();
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(StreamView, ReadingBackStaysPutWhileFollowingKeepsTheNewest) {
    for (int i = 0; i < 300; ++i) {
        Add("row");
    }
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum());
    bar->setValue(10);
    Add("newer");
    EXPECT_EQ(bar->value(), 10);
    bar->setValue(bar->maximum());
    Add("newest");
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Whether a draw showed a view of rows none of which was in sight before: what slows the
// pace of the batches of a stream (the program's receive state).
TEST_F(StreamView, ADrawTurnsTheViewOverWhenNoRowInSightWasShownBefore) {
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(form.AddLogLine("row"));
    }
    form.FlushLogView();
    const int visible = static_cast<int>(view.LastVisibleRow() - view.FirstVisibleRow() + 1);
    ASSERT_GT(visible, 3);
    QScrollBar* bar = view.verticalScrollBar();
    struct Step {
        const char* what;
        std::function<void()> before;  // runs before the lines are added
        int lines;
        bool turnedOver;
    };
    const auto nothing = [] {};
    const auto clear = [&] { form.BTLogClick(); };
    const Step steps[] = {
        {"a view's worth of lines", nothing, visible, true},
        {"one line fewer: the last row drawn stays in sight", nothing, visible - 1, false},
        {"a single line", nothing, 1, false},
        {"many views' worth", nothing, 5 * visible, true},
        {"read back: the new rows are out of sight", [&] { bar->setValue(0); }, 3 * visible, false},
        {"following again", [&] { bar->setValue(bar->maximum()); }, visible, true},
        {"emptied, and less than a view since", clear, visible - 1, false},
        {"emptied, and a view's worth since", clear, visible, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        for (int i = 0; i < step.lines; ++i) {
            ASSERT_TRUE(form.AddLogLine("row"));
        }
        form.FlushLogView();
        EXPECT_EQ(form.rx->view.TurnedOver(), step.turnedOver);
    }
}

TEST_F(StreamView, AccessibilityReadsTheTextCaretAndSelection) {
    Add("OK\r\0"s);
    Add("\xEE\xF2\xE2\xE5\xF2 \x01");  // "ответ" and a control picture
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = QStringLiteral("OK\nответ \u2401");
    EXPECT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(0, text->characterCount()), all);
    EXPECT_EQ(view.toPlainText(), all);

    text->setSelection(0, 3, 8);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("ответ"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 8));
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(text->cursorPosition(), 8);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Characters in sight have their place on the screen, and the place leads back.
    const QRect rect = text->characterRect(4);
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(rect.center()), 4);
}

// "Привет мир" and "😀 中" in UTF-8: ten characters, a line break, then a character of two
// UTF-16 units, a blank and an ideograph; positions count UTF-16 units, as Qt does.
TEST_F(StreamView, InUtf8PositionsSelectionCopyAndAccessibilityCountTheCharactersShown) {
    form.rx->SetEncoding(TextEncoding::Utf8);
    Add("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\0"s);
    Add("\xF0\x9F\x98\x80 \xE4\xB8\xAD\0"s);
    const QString all = QStringLiteral("Привет мир\n") + QString::fromUcs4(U"\U0001F600 中");
    EXPECT_EQ(view.toPlainText(), all);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, At(7));
    QTest::mouseMove(view.viewport(), At(10));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, At(10));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("мир"));
    // The caret steps over the line break, then over both halves of the wide character.
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectionEnd(), 13);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectionEnd(), 11);
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("мир\n"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(2));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("Привет"));

    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(0, text->characterCount()), all);
    EXPECT_EQ(text->text(11, 13), QString::fromUcs4(U"\U0001F600"));
    text->setSelection(0, 14, 15);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("中"));
    const QRect rect = text->characterRect(14);
    ASSERT_FALSE(rect.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(rect.center()), 14);
}

TEST_F(StreamView, AMarkedEntryCarriesABarBesideItsRowsAndNoOtherText) {
    view.Append("marked\r\nits second line", true);
    view.Append("plain");
    view.Draw();
    const QImage picture = view.viewport()->grab().toImage();
    const auto margin = [&](int row) {
        const int y = LogStreamView::kMargin + row * view.RowHeight() + view.RowHeight() / 2;
        return picture.pixelColor(1, y);
    };
    EXPECT_NE(margin(0), view.palette().color(QPalette::Base));
    EXPECT_EQ(margin(1), margin(0));
    EXPECT_EQ(margin(2), view.palette().color(QPalette::Base));
    view.SelectAll();
    EXPECT_EQ(view.SelectedText(), QStringLiteral("marked\nits second line\nplain"));

    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->attributes(2, &start, &end), QStringLiteral("mark:true;"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 6));
    EXPECT_EQ(text->attributes(25, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(23, 28));
}

// An entry marked after it was appended (a packet given up after its entry was logged):
// its lines and only its lines carry the mark, also with entries appended after it; once
// the view has been emptied the entry is gone and nothing is marked in its place.
struct MarkLaterCase {
    const char* name;
    std::vector<std::string> before;  // appended, then emptied away; the first is marked
    std::vector<std::string> entries;
    int markedEntry;          // of entries; -1: the first of before
    std::vector<bool> marks;  // of every line of the view
    friend void PrintTo(const MarkLaterCase& row, std::ostream* out) { *out << row.name; }
};

class MarkLater : public StreamView, public ::testing::WithParamInterface<MarkLaterCase> {};

TEST_P(MarkLater, MarksTheLinesOfThatEntryOnly) {
    const MarkLaterCase& c = GetParam();
    std::vector<LogEntryRef> refs;
    for (const std::string& entry : c.before) {
        refs.push_back(view.Append(entry));
    }
    if (!c.before.empty()) {
        view.clear();
    }
    for (const std::string& entry : c.entries) {
        refs.push_back(view.Append(entry));
    }
    view.Draw();
    view.Mark(refs[static_cast<size_t>(c.markedEntry < 0 ? 0 : c.before.size() + c.markedEntry)]);
    std::vector<bool> marks;
    for (int line = 0; line < view.Store().LineCount(); ++line) {
        marks.push_back(view.Store().At(line).marked);
    }
    EXPECT_EQ(marks, c.marks);
    // The picture shows it without a further entry or draw.
    const QImage picture = view.viewport()->grab().toImage();
    for (size_t line = 0; line < c.marks.size(); ++line) {
        const int y = LogStreamView::kMargin + static_cast<int>(line) * view.RowHeight() +
                      view.RowHeight() / 2;
        EXPECT_EQ(picture.pixelColor(1, y) != view.palette().color(QPalette::Base), c.marks[line])
            << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StreamView, MarkLater,
    ::testing::Values(
        MarkLaterCase{"EarlierEntry", {}, {"sent", "answer"}, 0, {true, false}},
        MarkLaterCase{"EveryLineOfItsEntry", {}, {"one\r\ntwo", "three"}, 0, {true, true, false}},
        MarkLaterCase{"LastEntry", {}, {"a", "b\r\nc"}, 1, {false, true, true}},
        MarkLaterCase{
            "NothingOnceTheViewWasEmptied", {"gone", "too"}, {"new", "newer"}, -1, {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the window shows is read from its backing store (the screen's copy), not drawn
// anew as grab() would: a Draw that copies rows up and paints only the new ones must
// leave the very picture a full repaint gives.
QImage OnScreen(QWidget& widget) {
    QApplication::processEvents();
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

TEST_F(StreamView, APartialDrawLeavesThePictureOfAFullRepaint) {
    struct Step {
        const char* name;
        std::function<void(LogStreamView&)> before;  // what changes before the appends
        int entries;
    };
    view.SetEncoding(TextEncoding::Utf8);
    const std::vector<Step> steps = {
        {"the view fills", nullptr, 5},
        {"a few rows come while following", nullptr, 3},
        {"more than a view of rows", nullptr, 60},
        {"a marked entry", [](LogStreamView& v) { v.Append("marked", true); }, 1},
        // "ж" (D0 B6) cut between two packets: the line drawn before changes.
        {"a character completed on the line drawn before",
         [](LogStreamView& v) {
             v.Append("cut \xD0");
             v.Draw();
             v.Append("\xB6 whole");
         },
         0},
        {"reading back",
         [](LogStreamView& v) {
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() - 7);
         },
         4},
        {"following again",
         [](LogStreamView& v) {
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
         },
         2},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.before) {
            step.before(view);
        }
        for (int i = 0; i < step.entries; ++i, ++n) {
            view.Append("entry " + std::to_string(n) + (n % 4 == 0 ? std::string(150, 'w') : ""));
        }
        view.Draw();
        const QImage partial = OnScreen(*view.viewport());
        view.viewport()->repaint();
        EXPECT_EQ(partial, OnScreen(*view.viewport()));
    }
}

TEST_F(StreamView, CharactersOutOfSightHaveNoPlace) {
    for (int i = 0; i < 300; ++i) {
        Add("row");
    }
    EXPECT_GT(view.FirstVisibleRow(), 0);
    EXPECT_TRUE(view.CharacterRect(0).isNull());
    EXPECT_FALSE(view.CharacterRect(view.Store().TextLength() - 1).isNull());
}

// A flood passes the size limit before anything is drawn and is emptied; what comes after
// it, perhaps at another width, is drawn. The view then holds the rows Qt's text layout
// makes of the kept entries alone, the scroll bar spans them, and from the top it shows
// the first kept entry.
struct FloodCase {
    const char* name;
    int flooded;   // long entries appended before the size limit empties the view
    int kept;      // entries appended after it
    int newWidth;  // the view's width before the draw; 0: as it was
};

void PrintTo(const FloodCase& c, std::ostream* os) {
    *os << c.name;
}

class FloodedView : public StreamView, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(FloodedView, ShowsExactlyTheKeptEntries) {
    const FloodCase& c = GetParam();
    view.resize(420, view.height());
    const std::string words = "alpha beta gamma delta " + std::string(70, 'z') + " omega";
    for (int i = 0; i < c.flooded; ++i) {
        ASSERT_TRUE(form.AddLogLine("flood " + std::to_string(i) + " " + words));
    }
    form.TrimLog();
    ASSERT_TRUE(view.Store().Empty());
    std::vector<std::string> kept;
    for (int i = 0; i < c.kept; ++i) {
        kept.push_back("kept " + std::to_string(i) + " " + words + std::string(i % 9, 'q'));
        ASSERT_TRUE(form.AddLogLine(kept.back()));
    }
    if (c.newWidth > 0) {
        view.resize(c.newWidth, view.height());
    }
    form.FlushLogView();

    const QFont font = UnshapedFont(view.font());
    const qreal room = view.viewport()->width() - 2 * LogStreamView::kMargin;
    int64_t rows = 0;
    QStringList lines;
    for (const std::string& entry : kept) {
        rows += static_cast<int64_t>(QtLineStarts(ViewText(entry), font, room).size());
        lines << ViewText(entry);
    }
    ASSERT_EQ(view.Store().LineCount(), c.kept);
    EXPECT_EQ(view.RowCount(), rows);
    EXPECT_EQ(view.toPlainText(), lines.join('\n'));
    const int visible = (view.viewport()->height() - 2 * LogStreamView::kMargin) / view.RowHeight();
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), std::max<int64_t>(0, rows - visible));
    EXPECT_EQ(bar->value(), bar->maximum());  // following the newest row

    bar->setValue(0);
    view.viewport()->repaint();
    EXPECT_EQ(view.FirstVisibleRow(), 0);
    EXPECT_EQ(view.PositionAt(QPoint(LogStreamView::kMargin, LogStreamView::kMargin + 1)), 0);
    EXPECT_EQ(view.LastVisibleRow(), std::min<int64_t>(rows, visible) - 1);
    // The last kept entry's last character sits on the last row.
    view.ShowPosition(view.Store().TextLength());
    EXPECT_EQ(view.LastVisibleRow(), rows - 1);
    EXPECT_FALSE(view.CharacterRect(view.Store().TextLength() - 1).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    StreamView, FloodedView,
    ::testing::Values(FloodCase{"TrimmedThenDrawnAtTheSameWidth", 2500, 40, 0},
                      FloodCase{"TrimmedThenResizedBeforeTheDraw", 2500, 40, 333},
                      FloodCase{"TrimmedThenWidenedBeforeTheDraw", 2500, 40, 900},
                      FloodCase{"LongLinesUnderTheLimitThenResized", 0, 600, 250}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

}  // namespace
