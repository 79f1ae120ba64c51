// The stream log view: where its lines wrap, compared with Qt's own text layout for the
// same font and width; selection and copy with the mouse and the keyboard; and what the
// accessibility interface reports of it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include "app/main_window.h"
#include "rx/log_stream_view.h"
#include "rx/rx_render.h"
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

std::vector<size_t> OurLineStarts(std::string_view bytes, const CharMetrics& metrics,
                                  int32_t width64) {
    std::vector<size_t> starts{0};
    for (size_t p = 0; p < bytes.size();) {
        p = WrapLineEnd(bytes, p, metrics, width64);
        if (p < bytes.size()) {
            starts.push_back(p);
        }
    }
    return starts;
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

const std::string kCyrillic = "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 \xC6\xC6\xC6\xC6";
const std::string kControls = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B\x0C\x0E\x7F";

INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrap,
    ::testing::Values(
        WrapCase{"ExactlyTheWidth", std::string(20, 'x'), std::string(20, 'x'), 0},
        WrapCase{"OneCharacterOver", std::string(21, 'x'), std::string(20, 'x'), 0},
        WrapCase{"GlyphReachingPastItsAdvance", std::string(10, 'W'), std::string(10, 'W'), 0},
        WrapCase{"WordsBreakAtBlanks", "one two three four five six", "one two thr", 0},
        WrapCase{"LongWordStartsOnItsOwnLine", "aa " + std::string(40, 'b') + " cc",
                 std::string(10, 'x'), 0},
        WrapCase{"BlanksHangAtTheLineEnd", "ab      cd", "ab  ", 0},
        WrapCase{"BlankRunWiderThanTheLine", "ab" + std::string(30, ' ') + "cd", "abcd", 0},
        WrapCase{"LeadingBlanks", std::string(12, ' ') + "cd", "ab  ", 0},
        WrapCase{"HexPairs", "4F 4B 0D 0A 4F 4B 0D 0A 4F 4B 0D 0A 4F", "4F 4B 0D", 1},
        WrapCase{"ControlPictures", kControls + kControls, kControls.substr(0, 5), 0},
        WrapCase{"Cyrillic", kCyrillic + " " + kCyrillic, kCyrillic.substr(0, 9), 0},
        WrapCase{"NarrowerThanOneCharacter", "WWW", "", 2}, WrapCase{"Empty", "", "xx", 0}),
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
};

TEST_F(StreamView, AWidthChangeRewrapsEveryLineAsQtWould) {
    const std::string line = "alpha beta gamma delta " + std::string(70, 'z') + " omega";
    for (int i = 0; i < 50; ++i) {
        Add(line);
    }
    const QFont font = UnshapedFont(view.font());
    for (int width : {900, 333, 120, 61}) {
        SCOPED_TRACE(width);
        view.resize(width, view.height());
        const qreal room = view.viewport()->width() - 2 * LogStreamView::kMargin;
        const auto expected = QtLineStarts(ViewText(line), font, room).size() * 50;
        EXPECT_EQ(view.RowCount(), static_cast<int64_t>(expected));
    }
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

TEST_F(StreamView, CharactersOutOfSightHaveNoPlace) {
    for (int i = 0; i < 300; ++i) {
        Add("row");
    }
    EXPECT_GT(view.FirstVisibleRow(), 0);
    EXPECT_TRUE(view.CharacterRect(0).isNull());
    EXPECT_FALSE(view.CharacterRect(view.Store().TextLength() - 1).isNull());
}

}  // namespace
