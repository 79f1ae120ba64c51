// Rendering received bytes, the end of a received entry and the view rule: from the
// bytes on the line to the entry logged and the text the view shows.
#include <gtest/gtest.h>

#include <string>

#include "rx/log_line.h"
#include "rx/rx_render.h"

namespace {

using namespace std::string_literals;

struct ReceivedCase {
    const char* name;
    friend void PrintTo(const ReceivedCase& row, std::ostream* out) { *out << row.name; }
    std::string bytes;
    DataMode mode;
    std::string entry;  // rendered and ended by its NUL
    QString shown;      // what the view shows of the entry
};

class ReceivedEntry : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedEntry, RendersEndsAndShows) {
    const ReceivedCase& c = GetParam();
    std::string entry = RenderRxPacket(c.bytes, c.mode);
    EndReceivedEntry(entry, c.mode);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(ViewText(entry), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Packets, ReceivedEntry,
    ::testing::Values(
        ReceivedCase{"OkCrLfAscii", "OK\r\n", DataMode::ASCII, "OK\r\0"s, "OK"},
        ReceivedCase{"OkCrLfHex", "OK\r\n", DataMode::HEX, "4F 4B 0D 0A\0"s, "4F 4B 0D 0A"},
        ReceivedCase{"OkWithoutLineEnd", "OK", DataMode::ASCII, "OK\0"s, "OK"},
        ReceivedCase{"NulInsideText", "A\0B"s, DataMode::ASCII, "A<NULL>B\0"s, "A<NULL>B"},
        ReceivedCase{"NulLast", "A\0"s, DataMode::ASCII, "A<NULL>\0"s, "A<NULL>"},
        ReceivedCase{"TwoLinesByCr", "A\rB\r", DataMode::ASCII, "A\r\nB\r\0"s, "A\nB"},
        ReceivedCase{"TwoLinesByLf", "line A\nline B\n", DataMode::ASCII, "line A\r\nline B\r\0"s,
                     "line A\nline B"},
        ReceivedCase{"SingleByte", "Z", DataMode::ASCII, "Z\0"s, "Z"},
        ReceivedCase{"SingleByteHex", "Z", DataMode::HEX, "5A\0"s, "5A"},
        ReceivedCase{"EndsWithABlank", "hi ", DataMode::ASCII, "hi \0"s, "hi "},
        ReceivedCase{"CrAlone", "\r", DataMode::ASCII, "\r\0"s, ""},
        ReceivedCase{"CrLfInsideOnce", "A\r\nB\r\n", DataMode::ASCII, "A\r\nB\r\0"s, "A\nB"},
        ReceivedCase{"MixedLineEnds", "a\r\nb\nc\rd", DataMode::ASCII, "a\r\nb\r\nc\r\nd\0"s,
                     "a\nb\nc\nd"},
        ReceivedCase{"TwoLfsGiveAnEmptyLine", "a\n\nb", DataMode::ASCII, "a\r\n\r\nb\0"s, "a\n\nb"},
        ReceivedCase{"LfCrIsTwoLineEnds", "a\n\rb", DataMode::ASCII, "a\r\n\r\nb\0"s, "a\n\nb"},
        ReceivedCase{"TwoCrsEndTwoLines", "a\r\r", DataMode::ASCII, "a\r\n\r\0"s, "a\n"},
        ReceivedCase{"ControlBytesInsideArePictures", "a\tb\x1B\r\n", DataMode::ASCII,
                     "a\tb\x1B\r\0"s, QStringLiteral("a\u2409b\u241B")},
        ReceivedCase{"LfOnlyHex", "\n\n", DataMode::HEX, "0A 0A\0"s, "0A 0A"},
        ReceivedCase{"HexAllValues", "\x00\x7F\x80\xFF"s, DataMode::HEX, "00 7F 80 FF\0"s,
                     "00 7F 80 FF"},
        ReceivedCase{"CyrillicText", "\xCF\xF0\xE8\xE2\xE5\xF2!", DataMode::ASCII,
                     "\xCF\xF0\xE8\xE2\xE5\xF2!\0"s, QStringLiteral("Привет!")}),
    [](const auto& info) { return std::string(info.param.name); });

struct RenderCase {
    const char* name;
    friend void PrintTo(const RenderCase& row, std::ostream* out) { *out << row.name; }
    std::string bytes;
    std::string text;  // the ASCII rendering
};

class AsciiRendering : public ::testing::TestWithParam<RenderCase> {};

TEST_P(AsciiRendering, GivesOneCrLfPerLineEnd) {
    EXPECT_EQ(RenderRxPacket(GetParam().bytes, DataMode::ASCII), GetParam().text);
}

// A packet's start stands for a line end already given: an LF there is the rest of a
// CR LF split across two packets, or ends the line the previous entry already ended.
INSTANTIATE_TEST_SUITE_P(
    Packets, AsciiRendering,
    ::testing::Values(RenderCase{"LineFeedsOnlyGiveNothing", "\n\n\n", ""},
                      RenderCase{"OneLineFeedGivesNothing", "\n", ""},
                      RenderCase{"LfOpeningThePacketGivesNothing", "\nOK\r", "OK\r\n"},
                      RenderCase{"SecondLfAtTheStartIsALineEnd", "\n\nOK", "\r\nOK"},
                      RenderCase{"CrLfAloneIsOneLineEnd", "\r\n", "\r\n"},
                      RenderCase{"CrOpeningThePacketIsALineEnd", "\rOK", "\r\nOK"},
                      RenderCase{"CrCrLfIsTwoLineEnds", "a\r\r\nb", "a\r\n\r\nb"},
                      RenderCase{"NulIsSpelledOut", "\0\0"s, "<NULL><NULL>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderRxPacket, HexGivesThreeCharactersPerByte) {
    EXPECT_EQ(RenderRxPacket("yu\r\n", DataMode::HEX), "79 75 0D 0A ");
    EXPECT_EQ(RenderRxPacket("\n", DataMode::HEX), "0A ");
}

struct ShownCase {
    const char* name;
    friend void PrintTo(const ShownCase& row, std::ostream* out) { *out << row.name; }
    std::string entry;
    QString shown;
};

class ViewRule : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ViewRule, ShowsTheEntryAsTheViewDraws) {
    EXPECT_EQ(ViewText(GetParam().entry), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ViewRule,
    ::testing::Values(
        ShownCase{"EndsAtFirstNul", "abc\0def\0"s, "abc"},
        ShownCase{"EachCrLfPairBreaksTheLine", "a\r\nb\r\n\r\nc", "a\nb\n\nc"},
        ShownCase{"LoneLfIsAPicture", "a\nb", QStringLiteral("a\u240Ab")},
        ShownCase{"LfCrIsTwoPictures", "a\n\rb", QStringLiteral("a\u240A\u240Db")},
        ShownCase{"CrCrLfBreaksOnceAfterAPicture", "a\r\r\nb", QStringLiteral("a\u240D\nb")},
        ShownCase{"OtherControlBytesArePictures", "\x01\x09\x1B\x1F",
                  QStringLiteral("\u2401\u2409\u241B\u241F")},
        ShownCase{"DelIsAPicture", "a\x7F", QStringLiteral("a\u2421")},
        ShownCase{"ByteWithoutACharacterStaysVisible", "a\x98", QStringLiteral("a\uFFFD")},
        ShownCase{"MarkupStaysText", "<b>&amp;</b>", "<b>&amp;</b>"},
        ShownCase{"EndingCrEndsTheLine", "cmd\r", "cmd"},
        ShownCase{"EndingLfEndsTheLine", "cmd\n", "cmd"},
        ShownCase{"EndingCrLfEndsTheLine", "cmd\r\n", "cmd"},
        ShownCase{"OnlyOneEndingLineEnd", "a\r\n\r\n", "a\n"},
        ShownCase{"LineEndBeforeTheNulEndsTheLine", "OK\r\0junk\r"s, "OK"},
        ShownCase{"EndingLfCrEndsWithTheCr", "a\n\r", QStringLiteral("a\u240A")},
        ShownCase{"LoneCrInsideIsAPicture", "a\rb", QStringLiteral("a\u240Db")},
        ShownCase{"Windows1251Letters", "\xB8\xA8\xB9", QStringLiteral("ёЁ№")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
