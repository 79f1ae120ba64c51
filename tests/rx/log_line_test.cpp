// Composing log entries: the time stamp, the end of a received entry, the filter, and
// the log file's name.
#include <gtest/gtest.h>

#include <QDateTime>

#include "rx/log_file.h"
#include "rx/log_line.h"
#include "rx/rx_render.h"

namespace {

using namespace std::string_literals;

TEST(TimeStamp, IsTwentyCharactersWithTheDirectionArrow) {
    const QTime time(9, 5, 3, 7);
    // The stamp is 3 characters of " [ ", 12 of time with milliseconds after a colon, and 5 of " <
    // ] ", 20 in all. Zero padding of each field keeps that width the same at any time of day.
    EXPECT_EQ(TimeStampPrefix(LogDirection::RX, time), " [ 09:05:03:007 < ] ");
    EXPECT_EQ(TimeStampPrefix(LogDirection::TX, time), " [ 09:05:03:007 > ] ");
    EXPECT_EQ(TimeStampPrefix(LogDirection::TX, QTime(23, 59, 59, 999)).size(), 20u);
}

TEST(ComposeLogLine, PrefixesTheStampOnlyWithTimeShown) {
    const QTime time(12, 34, 56, 789);
    // With the flag off the time is ignored and the text comes back unchanged. In both cases the
    // CR LF stays, because ending the entry is left to EndReceivedEntry.
    EXPECT_EQ(ComposeLogLine(LogDirection::RX, "OK\r\n", false, time), "OK\r\n");
    EXPECT_EQ(ComposeLogLine(LogDirection::RX, "OK\r\n", true, time), " [ 12:34:56:789 < ] OK\r\n");
}

struct EndCase {
    const char* name;
    // GoogleTest finds this friend through the argument's type and prints the case name in its
    // messages instead of the struct's raw bytes.
    friend void PrintTo(const EndCase& row, std::ostream* out) { *out << row.name; }
    std::string entry;  // as composed, before its end
    DataMode mode;
    std::string ended;
};

class EndReceivedEntryTable : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndReceivedEntryTable, ReplacesTheLineEndOrAppends) {
    std::string entry = GetParam().entry;
    // Edits the string in place, so the test passes a copy of the parameter, which is const.
    EndReceivedEntry(entry, GetParam().mode);
    EXPECT_EQ(entry, GetParam().ended);
}

// An ended entry closes with a NUL. It takes the place of the LF of a final CR LF ("OK\r\n" stays
// 4 bytes long) or, in HEX mode, of the blank after the last pair; otherwise it is added, so
// "hello" grows from 5 bytes to 6. The mode decides about the blank: "hi " keeps it in ASCII,
// where it is received data. The expected strings need the s suffix, or they would lose the NUL
// being checked.
INSTANTIATE_TEST_SUITE_P(
    Entries, EndReceivedEntryTable,
    ::testing::Values(EndCase{"FinalCrLfLosesItsLf", "OK\r\n", DataMode::ASCII, "OK\r\0"s},
                      EndCase{"DataKeepsItsLastByte", "hello", DataMode::ASCII, "hello\0"s},
                      EndCase{"TrailingBlankIsDataInAscii", "hi ", DataMode::ASCII, "hi \0"s},
                      EndCase{"CrLfInsideOnlyAppends", "a\r\nb", DataMode::ASCII, "a\r\nb\0"s},
                      EndCase{"HexLosesTheBlankAfterTheLastPair", "4F 4B ", DataMode::HEX,
                              "4F 4B\0"s},
                      EndCase{"HexOfCrLfLosesOnlyTheBlank", "0D 0A ", DataMode::HEX, "0D 0A\0"s},
                      EndCase{"StampedSingleByte", " [ 00:00:00:000 < ] Z", DataMode::ASCII,
                              " [ 00:00:00:000 < ] Z\0"s},
                      EndCase{"StampedCrLf", " [ 00:00:00:000 < ] \r\n", DataMode::ASCII,
                              " [ 00:00:00:000 < ] \r\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

struct FilterCase {
    const char* name;
    friend void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.name; }
    std::string bytes;  // received in ASCII mode, no time stamp
    std::string filter;
    bool passes;
};

class Filter : public ::testing::TestWithParam<FilterCase> {};

// The filter sees the entry as it was ended.
TEST_P(Filter, MatchesTheEntryAsLogged) {
    const FilterCase& c = GetParam();
    // Rendering comes first because the end is put on the rendered text, and the filter must be
    // given the result of both steps.
    std::string entry = RenderRxPacket(c.bytes, DataMode::ASCII);
    EndReceivedEntry(entry, DataMode::ASCII);
    EXPECT_EQ(PassesFilter(entry, c.filter), c.passes);
}

// The filter is searched for anywhere in the entry, and an empty one matches everything. "OK\r\n"
// is ended as "OK\r" plus NUL, so the filter "\r\n" finds no LF there while "K\r" still matches.
INSTANTIATE_TEST_SUITE_P(
    Entries, Filter,
    ::testing::Values(FilterCase{"EmptyFilterPassesAll", "xyz", "", true},
                      FilterCase{"LastTwoBytesWithoutLineEnd", "abOK", "OK", true},
                      FilterCase{"LastLineOfAnLfDevice", "a\nbOK\n", "OK", true},
                      FilterCase{"EndingWithCrLf", "abOK\r\n", "OK", true},
                      FilterCase{"CaseSensitive", "abok\r\n", "OK", false},
                      FilterCase{"ReplacedLfCannotMatch", "OK\r\n", "\r\n", false},
                      FilterCase{"CrOfTheLastLineEndMatches", "OK\r\n", "K\r", true},
                      FilterCase{"MiddleOfTheEntry", "xxOKxx", "OK", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test can share the name Filter with the parameterised class, since those tests are
// registered under Entries/Filter and the two suites stay apart.
TEST(Filter, DirectionAndMinuteOfTheStamp) {
    // The entries differ in direction and minute alone: the stamps read 21:10:01:000 with "<" and
    // 21:11:01:000 with ">". As the stamp is part of the searched text, a filter can pick out
    // either.
    const std::string rx = ComposeLogLine(LogDirection::RX, "a", true, QTime(21, 10, 1));
    const std::string tx = ComposeLogLine(LogDirection::TX, "a", true, QTime(21, 11, 1));
    EXPECT_TRUE(PassesFilter(rx, " < ] "));
    EXPECT_FALSE(PassesFilter(tx, " < ] "));
    EXPECT_TRUE(PassesFilter(tx, " > ] "));
    EXPECT_TRUE(PassesFilter(rx, "21:10"));
    EXPECT_FALSE(PassesFilter(tx, "21:10"));
}

struct NameCase {
    const char* name;
    friend void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }
    QDateTime when;
    std::string file;
};

class LogName : public ::testing::TestWithParam<NameCase> {};

// The numbers are separated by blanks and not padded, so the name's length varies and names do not
// sort by time.
TEST_P(LogName, HasNoLeadingZeros) {
    EXPECT_EQ(LogFileName(GetParam().when), GetParam().file);
}

// Milliseconds are dropped: 09:05:03.999 gives "9 5 3". Two moments within one second therefore
// share a name, and midnight still writes its three zeros.
INSTANTIATE_TEST_SUITE_P(
    Moments, LogName,
    ::testing::Values(NameCase{"EveningInAugust", QDateTime(QDate(2018, 8, 22), QTime(21, 10, 1)),
                               "LOG_2018 8 22 21 10 1.txt"},
                      NameCase{"MorningInMarch", QDateTime(QDate(2024, 3, 1), QTime(9, 5, 3, 999)),
                               "LOG_2024 3 1 9 5 3.txt"},
                      NameCase{"Midnight", QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)),
                               "LOG_2025 12 31 0 0 0.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
