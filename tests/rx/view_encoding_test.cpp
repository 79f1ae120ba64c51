// The log view in the device's text encoding, without a window: how the bytes of an entry
// are shown in Windows-1251 and in UTF-8, a UTF-8 character cut by a packet boundary put
// back together across two entries (and left as it is where that cannot be), and the
// choice as the settings beside the record keep it.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "rx/log_line_store.h"
#include "rx/rx_render.h"
#include "rx/view_encoding.h"

namespace {

using namespace std::string_literals;

// Checks the text encoding from single bytes up to whole entries. Tables of rows first cover the
// plain functions: the text shown for an entry, whether an entry may be continued by the next, and
// which bytes of a following line complete a cut character. The same rules are then checked
// through a line store that gets its entries one by one, where a joined character moves into the
// earlier line and the row counts follow. Byte strings with a NUL inside carry the s suffix, since
// a plain literal would end at the first NUL.
constexpr TextEncoding kCp1251 = TextEncoding::Cp1251;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

// "Привет" as each encoding spells it (Windows-1251 code page table; UTF-8 of U+041F,
// U+0440, U+0438, U+0432, U+0435, U+0442).
const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
// Two bytes a letter, twelve in all, so substr(0, 5) ends after the first byte of the third
// letter, и.
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

struct ShownCase {
    const char* name;
    // GoogleTest finds this through the type of the row and prints a failing row by its name;
    // without it the row would be dumped as raw bytes.
    friend void PrintTo(const ShownCase& row, std::ostream* out) { *out << row.name; }
    TextEncoding encoding;
    std::string entry;
    QString shown;
};

class ShownInEncoding : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownInEncoding, ShowsTheBytesAsTheEncodingReadsThem) {
    EXPECT_EQ(ViewText(GetParam().entry, GetParam().encoding), GetParam().shown);
}

// Bytes of an invalid UTF-8 sequence give a U+FFFD apiece: E2 82 before A gives two, the surrogate
// ED A0 80 three, F4 90 80 80 four. Many decoders give one mark for a cut sequence such as E2 82,
// so putting a library decoder in their place can break these rows. Control bytes become the
// picture at U+2400 plus the byte, 1B giving U+241B, while 7F gives U+2421. CR LF breaks the line,
// a CR just before the closing NUL vanishes, and a CR between letters shows as U+240D.
INSTANTIATE_TEST_SUITE_P(
    Entries, ShownInEncoding,
    ::testing::Values(
        ShownCase{"AsciiInWindows1251", kCp1251, "OK 42 <b>", "OK 42 <b>"},
        ShownCase{"AsciiInUtf8", kUtf8, "OK 42 <b>", "OK 42 <b>"},
        ShownCase{"CyrillicInWindows1251", kCp1251, kPrivetCp1251, QStringLiteral("Привет")},
        ShownCase{"CyrillicInUtf8", kUtf8, kPrivetUtf8, QStringLiteral("Привет")},
        // Р џ С Ђ Р ё Р І Р µ С ‚, as a Windows-1251 program shows UTF-8 "Привет".
        ShownCase{"Utf8ReadAsWindows1251", kCp1251, kPrivetUtf8,
                  QStringLiteral("\u0420\u045F\u0421\u0402\u0420\u0451\u0420\u0406\u0420\u00B5"
                                 "\u0421\u201A")},
        ShownCase{"Windows1251ReadAsUtf8", kUtf8, kPrivetCp1251, QString(6, QChar(0xFFFD))},
        ShownCase{"ThreeByteCharacters", kUtf8, "\xE2\x82\xAC \xE4\xB8\xAD",
                  QStringLiteral("€ 中")},
        ShownCase{"BeyondTheBasicPlane", kUtf8, "\xF0\x9F\x98\x80!",
                  QString::fromUcs4(U"\U0001F600!")},
        ShownCase{"InvalidByte", kUtf8,
                  "a\xFF"
                  "b",
                  QStringLiteral("a\uFFFDb")},
        ShownCase{"LoneContinuationByte", kUtf8, "\x80", QStringLiteral("\uFFFD")},
        ShownCase{"CutSequenceOnePerByte", kUtf8,
                  "\xE2\x82"
                  "A",
                  QStringLiteral("\uFFFD\uFFFDA")},
        ShownCase{"OverlongForm", kUtf8, "\xC0\xAF\xE0\x80\xAF", QString(5, QChar(0xFFFD))},
        ShownCase{"EncodedSurrogate", kUtf8, "\xED\xA0\x80", QString(3, QChar(0xFFFD))},
        ShownCase{"BeyondU10FFFF", kUtf8, "\xF4\x90\x80\x80", QString(4, QChar(0xFFFD))},
        ShownCase{"ControlBytesArePicturesInUtf8", kUtf8, "\x01\x1B\x7F\x09",
                  QStringLiteral("\u2401\u241B\u2421\u2409")},
        ShownCase{"CrLfBreaksTheLineInUtf8", kUtf8, "\xD0\xB0\r\n\xD0\xB1\r\0"s,
                  QStringLiteral("а\nб")},
        ShownCase{"LoneCrIsAPictureInUtf8", kUtf8, "a\rb", QStringLiteral("a\u240Db")},
        ShownCase{"EndsAtTheNulInUtf8", kUtf8, "\xD0\x9F\0junk"s, QStringLiteral("П")}),
    [](const auto& info) { return std::string(info.param.name); });

struct ContinueCase {
    const char* name;
    friend void PrintTo(const ContinueCase& row, std::ostream* out) { *out << row.name; }
    std::string entry;
    bool mayContinue;
};

class EntryEnd : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(EntryEnd, MayBeContinuedOnlyWhenItEndsInData) {
    EXPECT_EQ(EntryMayContinue(GetParam().entry), GetParam().mayContinue);
}

// For unstamped entries the last data byte decides: a CR there, with or without a closing NUL,
// means the line is finished. A stamp adds the direction, so an entry marked < may go on while one
// marked > may not, though both end in b. A NUL with more bytes after it, or an entry that is
// nothing but a NUL, cannot be continued.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryEnd,
    ::testing::Values(ContinueCase{"ReceivedEndingInData", "ab\xD0\0"s, true},
                      ContinueCase{"ReceivedEndingWithItsLine", "ab\xD0\r\0"s, false},
                      ContinueCase{"SentWithoutTimeStamp", "ab\xD0", true},
                      ContinueCase{"SentWithALineEnd", "ab\r", false},
                      ContinueCase{"ReceivedStamped", " [ 12:00:00:001 < ] ab\0"s, true},
                      ContinueCase{"SentStamped", " [ 12:00:00:001 > ] ab", false},
                      ContinueCase{"CutShortByANul", "ab\0cd"s, false},
                      ContinueCase{"NothingShown", "\0"s, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    friend void PrintTo(const CutCase& row, std::ostream* out) { *out << row.name; }
    std::string line;
    std::string next;
    size_t head;  // 0: not put together
    // Offset in next where the missing bytes start: 0 without a stamp, 20 after a time stamp,
    // which is 20 bytes long with its blanks.
    size_t restAt;
    // Together with head this makes the length the lead byte announces: 1 + 2 for E2, 3 + 1 for
    // F0.
    size_t rest;
};

class CutCharacters : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutCharacters, ArePutTogetherOnlyWhenTheNextLineHoldsTheirRest) {
    const CutCase& c = GetParam();
    const CutCharacter found = FindCutCharacter(c.line, c.next);
    EXPECT_EQ(found.head, c.head);
    // When nothing is put together the two offsets carry no meaning, so the zeros in those rows
    // are not compared.
    if (c.head > 0) {
        EXPECT_EQ(found.restAt, c.restAt);
        EXPECT_EQ(found.rest, c.rest);
    }
}

// The refused rows each break one condition. D0 9F is already whole, so the B8 after it belongs to
// nothing; F0 9F needs two more bytes and finds one; E0 must be followed by A0 to BF, so 80 80
// would make an overlong form, and E0 80 cannot start a character whatever comes next.
INSTANTIATE_TEST_SUITE_P(
    Lines, CutCharacters,
    ::testing::Values(CutCase{"TwoBytesOneAndOne", "\xD0\x9F\xD0", "\xB8\xD0\xB2", 1, 0, 1},
                      CutCase{"ThreeBytesOneAndTwo", "x\xE2", "\x82\xAC", 1, 0, 2},
                      CutCase{"ThreeBytesTwoAndOne", "x\xE2\x82", "\xAC", 2, 0, 1},
                      CutCase{"FourBytesThreeAndOne", "\xF0\x9F\x98", "\x80!", 3, 0, 1},
                      CutCase{"AfterAReceivedTimeStamp", "\xD0", " [ 09:15:02:250 < ] \xB8", 1, 20,
                              1},
                      CutCase{"NotIntoASentEntry", "\xD0", " [ 09:15:02:250 > ] \xB8", 0, 0, 0},
                      CutCase{"CompleteCharacterAtTheEnd", "\xD0\x9F", "\xB8", 0, 0, 0},
                      CutCase{"NextIsNoContinuation", "\xD0", "abc", 0, 0, 0},
                      CutCase{"NextHoldsTooLittle", "\xF0\x9F", "\x98", 0, 0, 0},
                      CutCase{"RestWouldBeOverlong", "\xE0", "\x80\x80", 0, 0, 0},
                      CutCase{"InvalidHead", "\xE0\x80", "\x80", 0, 0, 0},
                      CutCase{"EmptyLine", "", "\x80", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncodingSetting, ReadsAsWritesAndDefaultsToWindows1251) {
    for (TextEncoding encoding : {kCp1251, kUtf8}) {
        EXPECT_EQ(TextEncodingFromPairs(TextEncodingToPairs(encoding)), encoding);
    }
    // The round trip above would still pass if both directions changed their spelling together;
    // the literal key and values catch that, and settings already saved depend on them.
    EXPECT_EQ(TextEncodingToPairs(kUtf8),
              (std::map<std::string, std::string>{{"view.encoding", "utf8"}}));
    EXPECT_EQ(TextEncodingToPairs(kCp1251),
              (std::map<std::string, std::string>{{"view.encoding", "cp1251"}}));
    // No key, an unknown value and a value in the wrong letter case all fall back to Windows-1251:
    // the comparison is exact.
    EXPECT_EQ(TextEncodingFromPairs({}), kCp1251);
    EXPECT_EQ(TextEncodingFromPairs({{"view.encoding", "koi8-r"}}), kCp1251);
    EXPECT_EQ(TextEncodingFromPairs({{"view.encoding", "UTF8"}}), kCp1251);
}

// The store with a font of its own: every character 8 pixels wide.
class StoreFixture : public ::testing::Test {
  protected:
    LogLineStore store;
    // 1000 pixels hold 125 characters of 8 pixels, more than the lines in these tests, so nothing
    // wraps unless a test asks for a narrower view.
    void SetUp() override { Rewrap(1000); }
    void Rewrap(int pixels) {
        CharMetrics metrics;
        // Widths are counted in 64ths of a pixel, both here and in the row width passed below; the
        // two must keep the same unit.
        metrics.measure = [](char32_t) { return Glyph{8 * 64, 0}; };
        store.Rewrap(metrics, pixels * 64);
    }
    QStringList Lines() const {
        QStringList lines;
        for (int line = 0; line < store.LineCount(); ++line) {
            const std::u16string_view text = store.Text(line);
            // The length is passed because a string view need not end in a NUL. QString copies the
            // characters, so the list stays valid when the store changes later.
            lines << QString(reinterpret_cast<const QChar*>(text.data()),
                             static_cast<qsizetype>(text.size()));
        }
        return lines;
    }
};

struct JoinCase {
    const char* name;
    friend void PrintTo(const JoinCase& row, std::ostream* out) { *out << row.name; }
    std::vector<std::string> entries;
    QStringList shown;
};

// StoreFixture is already a GoogleTest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CutAcrossEntries : public StoreFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(CutAcrossEntries, ShowsTheCharacterWholeWhereTheBytesAllowIt) {
    // Set before the first entry, so that joining is checked as the entries arrive and not through
    // a later change of encoding.
    store.SetEncoding(kUtf8);
    for (const std::string& entry : GetParam().entries) {
        store.Append(entry);
    }
    EXPECT_EQ(Lines(), GetParam().shown);
}

const std::string kStampIn1 = " [ 12:00:00:001 < ] ";
const std::string kStampIn2 = " [ 12:00:00:002 < ] ";
// Differs from kStampIn2 in the direction mark alone, so that mark is what decides the
// NotIntoASentEntry row.
const std::string kStampOut = " [ 12:00:00:002 > ] ";

// A joined character is shown at the end of the earlier line and its bytes are left out of the
// later one. A line that held nothing else stays as an empty line, as in "aи", "", "next". A
// character spread over three entries is not joined: F0 9F, 98 and 80 show as two, one and one
// replacement marks.
INSTANTIATE_TEST_SUITE_P(
    Entries, CutAcrossEntries,
    ::testing::Values(
        // "При" | "вет": the и (D0 B8) is cut after its first byte.
        JoinCase{"TwoReceivedEntries",
                 {"\xD0\x9F\xD1\x80\xD0\0"s, "\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\0"s},
                 {QStringLiteral("При"), QStringLiteral("вет")}},
        JoinCase{"EuroSignCutAfterOneByte", {"\xE2\0"s, "\x82\xAC!\0"s}, {"€", "!"}},
        JoinCase{"IntoAnEntryOfSeveralLines",
                 {"a\xD0\0"s, "\xB8\r\nnext\0"s},
                 {QStringLiteral("aи"), "", "next"}},
        JoinCase{"AfterTheTimeStamp",
                 {kStampIn1 + "\xD0\x9F\xD1\x80\xD0\0"s, kStampIn2 + "\xB8\xD0\xB2\0"s},
                 {QString::fromStdString(kStampIn1) + QStringLiteral("При"),
                  QString::fromStdString(kStampIn2) + QStringLiteral("в")}},
        JoinCase{"NotIntoASentEntry",
                 {kStampIn1 + "\xD0\0"s, kStampOut + "\xB8"},
                 {QString::fromStdString(kStampIn1) + QStringLiteral("\uFFFD"),
                  QString::fromStdString(kStampOut) + QStringLiteral("\uFFFD")}},
        JoinCase{"NotAcrossALineEnd",
                 {"a\xD0\r\0"s,
                  "\xB8"
                  "b\0"s},
                 {QStringLiteral("a\uFFFD"), QStringLiteral("\uFFFDb")}},
        JoinCase{"NotAcrossALineBreakInsideAnEntry",
                 {"a\xD0\r\n\xB8"
                  "b\0"s},
                 {QStringLiteral("a\uFFFD"), QStringLiteral("\uFFFDb")}},
        JoinCase{
            "NextEntryIsNoContinuation", {"a\xD0\0"s, "bc\0"s}, {QStringLiteral("a\uFFFD"), "bc"}},
        JoinCase{
            "CutTwice",
            {"\xF0\x9F\0"s, "\x98\0"s, "\x80\0"s},
            {QStringLiteral("\uFFFD\uFFFD"), QStringLiteral("\uFFFD"), QStringLiteral("\uFFFD")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFixture, AViewEmptiedBetweenTheTwoHalvesShowsTheRestAsItIs) {
    store.SetEncoding(kUtf8);
    store.Append("a\xD0\0"s);
    // Drops the line that held D0, so the B8 that follows has nothing to complete.
    store.Clear();
    // The literal is in two pieces because a hex escape takes in every hex digit after it, and b
    // is one.
    store.Append(
        "\xB8"
        "b\0"s);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("\uFFFDb")});
}

TEST_F(StoreFixture, SwitchingTheEncodingShowsTheSameBytesAnew) {
    const std::vector<std::string> entries = {kPrivetUtf8.substr(0, 5) + "\0"s,
                                              kPrivetUtf8.substr(5) + " 中\r\0"s};
    for (const std::string& entry : entries) {
        store.Append(entry);
    }
    // In Windows-1251 one character a byte: the 中 (E4 B8 AD) shows as д, ё, soft hyphen.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("\u0420\u045F\u0421\u0402\u0420"),
                                    QStringLiteral("\u0451\u0420\u0406\u0420\u00B5\u0421\u201A "
                                                   "\u0434\u0451\u00AD")}));
    store.SetEncoding(kUtf8);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("При"), QStringLiteral("вет 中")}));
    // The bytes stay as they came; positions count the characters shown.
    EXPECT_EQ(store.Bytes(0), kPrivetUtf8.substr(0, 5));
    // "При" is three characters and the line break counts as one, so the second line starts at 4.
    EXPECT_EQ(store.TextStart(1), 4);
    EXPECT_EQ(store.TextLength(), 4 + 5);
    // Going back undoes the join: the lone D0 is shown as Р at the end of the first line again.
    store.SetEncoding(kCp1251);
    EXPECT_EQ(Lines()[0], QStringLiteral("\u0420\u045F\u0421\u0402\u0420"));
    // One character a byte now: five, the line break, then seven bytes of "вет" with its B8, a
    // blank and the three bytes of 中.
    EXPECT_EQ(store.TextLength(), 5 + 1 + 11);
}

TEST_F(StoreFixture, ALineCompletedByTheNextEntryIsWrappedAnew) {
    // Eleven characters a row; the cut line shows ten and then its two lone bytes.
    Rewrap(88);
    store.SetEncoding(kUtf8);
    store.Append(std::string(10, 'x') + "\xE2\x82\0"s);
    // Ten letters and two replacement marks make twelve characters, one more than a row holds.
    EXPECT_EQ(store.At(0).wrapped, 2u);
    store.Append("\xAC\0"s);
    EXPECT_EQ(Lines(), (QStringList{QString(10, QLatin1Char('x')) + QStringLiteral("€"), ""}));
    // The two marks have become a single €, eleven characters in all, so the line fits one row
    // again. The line after it must start at row 1 and not at 2, and though empty it still takes a
    // row, which gives two in total.
    EXPECT_EQ(store.At(0).wrapped, 1u);
    EXPECT_EQ(store.At(1).firstRow, 1);
    EXPECT_EQ(store.RowCount(), 2);
}

TEST_F(StoreFixture, EveryLineOfAMarkedEntryIsMarked) {
    store.Append("plain\0"s);
    // The mark is given for the entry, which CR LF splits into two lines; both must carry it, and
    // the entries before and after, appended without the argument, must not.
    store.Append("one\r\ntwo\0"s, true);
    store.Append("plain again\0"s);
    std::vector<bool> marked;
    for (int line = 0; line < store.LineCount(); ++line) {
        marked.push_back(store.At(line).marked);
    }
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(Lines(), (QStringList{"plain", "one", "two", "plain again"}));
}

}  // namespace
