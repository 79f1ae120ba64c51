// The typing limit of one-line fields: it holds for every way the user edits, never for
// text the program sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/edit_field.h"

namespace {

class TypingLimit : public ::testing::Test {
  protected:
    EditField field;
    void SetUp() override { field.SetMaxTypedLength(5); }
};

TEST_F(TypingLimit, TypingStopsAtTheLimit) {
    QTest::keyClicks(&field, "1234567");
    EXPECT_EQ(field.text(), QStringLiteral("12345"));
}

TEST_F(TypingLimit, PastingKeepsWhatFitsByKeyAndByMenu) {
    QApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
    QTest::keyClicks(&field, "12");
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), QStringLiteral("12abc"));
    field.clear();
    QTest::keyClicks(&field, "1");
    field.paste();  // the context menu's way
    EXPECT_EQ(field.text(), QStringLiteral("1abcd"));
}

TEST_F(TypingLimit, TextSetByTheProgramStaysWholeAndMayOnlyShrink) {
    field.setText(QStringLiteral("1234567890"));
    EXPECT_EQ(field.text(), QStringLiteral("1234567890"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_X);
    EXPECT_EQ(field.text(), QStringLiteral("1234567890"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("123456789"));
}

TEST(TypingWithoutLimit, TakesAnyLength) {
    EditField field;
    const QString text(300, QLatin1Char('a'));
    QTest::keyClicks(&field, text);
    EXPECT_EQ(field.text(), text);
}

// Qt's own default cuts every text at 32767 characters, set or pasted.
TEST(TypingWithoutLimit, KeepsLongTextSetOrPasted) {
    EditField field;
    const QString text(100000, QLatin1Char('a'));
    field.setText(text);
    EXPECT_EQ(field.text().size(), 100000);
    field.clear();
    QApplication::clipboard()->setText(text);
    field.paste();
    EXPECT_EQ(field.text().size(), 100000);
}

}  // namespace
