// Rendering received bytes, the last character of a received entry and the view rule:
// from the bytes on the line to the entry logged and the text the view shows.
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
    std::string entry;  // rendered, last character replaced
    QString shown;      // what the view shows of the entry
};

class ReceivedEntry : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedEntry, RendersReplacesAndShows) {
    const ReceivedCase& c = GetParam();
    std::string entry = RenderRxPacket(c.bytes, c.mode);
    ReplaceLastCharacter(entry);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(ViewText(entry), c.shown);
}

// U+240D: the picture of a lone CR.
const QString kCrPicture = QString(QChar(0x240D));

INSTANTIATE_TEST_SUITE_P(
    Packets, ReceivedEntry,
    ::testing::Values(
        ReceivedCase{"OkCrLfAscii", "OK\r\n", DataMode::ASCII, "OK\r\0"s, "OK" + kCrPicture},
        ReceivedCase{"OkCrLfHex", "OK\r\n", DataMode::HEX, "4F 4B 0D 0A\0"s, "4F 4B 0D 0A"},
        ReceivedCase{"OkWithoutLineEnd", "OK", DataMode::ASCII, "O\0"s, "O"},
        ReceivedCase{"NulInsideText", "A\0B"s, DataMode::ASCII, "A<NULL>\0"s, "A<NULL>"},
        ReceivedCase{"TwoLinesByCr", "A\rB\r", DataMode::ASCII, "A\r\nB\r\0"s, "A\nB" + kCrPicture},
        ReceivedCase{"SingleByte", "Z", DataMode::ASCII, "\0"s, ""},
        ReceivedCase{"EndsWithLfAlone", "AB\n", DataMode::ASCII, "A\0"s, "A"},
        ReceivedCase{"CrLfInsideOnce", "A\r\nB\r\n", DataMode::ASCII, "A\r\nB\r\0"s,
                     "A\nB" + kCrPicture},
        ReceivedCase{"LfOnlyHex", "\n\n", DataMode::HEX, "0A 0A\0"s, "0A 0A"},
        ReceivedCase{"HexAllValues", "\x00\x7F\x80\xFF"s, DataMode::HEX, "00 7F 80 FF\0"s,
                     "00 7F 80 FF"},
        ReceivedCase{"CyrillicText", "\xCF\xF0\xE8\xE2\xE5\xF2!", DataMode::ASCII,
                     "\xCF\xF0\xE8\xE2\xE5\xF2\0"s, QStringLiteral("Привет")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderRxPacket, LineFeedsAloneRenderToNothingInAscii) {
    EXPECT_EQ(RenderRxPacket("\n\n\n", DataMode::ASCII), "");
}

TEST(RenderRxPacket, HexGivesThreeCharactersPerByte) {
    EXPECT_EQ(RenderRxPacket("yu\r\n", DataMode::HEX), "79 75 0D 0A ");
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
        ShownCase{"SentEntryWithTailCr", "cmd\r", QStringLiteral("cmd\u240D")},
        ShownCase{"Windows1251Letters", "\xB8\xA8\xB9", QStringLiteral("ёЁ№")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
