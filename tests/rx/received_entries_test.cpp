// Received packets from the device to every place their entry goes: the lines of the
// log view, the filter (a filter made of the packet's last characters must let the
// entry through) and the log file, which holds the entry exactly as the filter saw it,
// then CR LF.
#include <QCheckBox>
#include <QRadioButton>

#include "platform/text_codec.h"
#include "receive_fixture.h"
#include "rx/log_line.h"

namespace {

using namespace std::string_literals;

class ReceivedEntriesFixture : public RecordedReceive {};

struct PacketCase {
    const char* name;
    friend void PrintTo(const PacketCase& row, std::ostream* out) { *out << row.name; }
    DataMode mode;
    std::string bytes;
    std::vector<std::string> shown;  // the view's lines, UTF-8
    std::string entry;               // as filtered and written; empty when there is none
    std::string filter;              // Windows-1251; the entry must pass it
};

class ReceivedEntries : public ReceivedEntriesFixture,
                        public ::testing::WithParamInterface<PacketCase> {};

TEST_P(ReceivedEntries, ReachTheViewTheFilterAndTheFileWhole) {
    const PacketCase& c = GetParam();
    (c.mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    form.FiltrLog->setText(FromCp1251(c.filter));
    Receive(c.bytes);
    EXPECT_EQ(Lines(), c.shown);
    EXPECT_EQ(FileBytes(), c.entry.empty() ? "" : c.entry + "\r\n");
    EXPECT_EQ(form.rx->rxCount, 0);
}

constexpr DataMode A = DataMode::ASCII;
constexpr DataMode H = DataMode::HEX;

INSTANTIATE_TEST_SUITE_P(
    Packets, ReceivedEntries,
    ::testing::Values(
        PacketCase{"Hello", A, "hello", {"hello"}, "hello\0"s, "lo"},
        PacketCase{"SingleByte", A, "Z", {"Z"}, "Z\0"s, "Z"},
        PacketCase{"EndsWithABlank", A, "hi ", {"hi "}, "hi \0"s, "i "},
        PacketCase{"CrLf", A, "OK\r\n", {"OK"}, "OK\r\0"s, "OK"},
        PacketCase{"LfOnlyLines",
                   A,
                   "line A\nline B\n",
                   {"line A", "line B"},
                   "line A\r\nline B\r\0"s,
                   "line B"},
        PacketCase{"CrOnlyLines", A, "A\rB\r", {"A", "B"}, "A\r\nB\r\0"s, "B"},
        PacketCase{"CrAlone", A, "\r", {""}, "\r\0"s, ""},
        PacketCase{
            "MixedLineEnds", A, "a\r\nb\nc\rd", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd\0"s, "d"},
        PacketCase{"LineFeedsOnly", A, "\n\n", {}, "", ""},
        PacketCase{"NulInside", A, "A\0B"s, {"A<NULL>B"}, "A<NULL>B\0"s, "<NULL>B"},
        PacketCase{"NulLast", A, "A\0"s, {"A<NULL>"}, "A<NULL>\0"s, "A<NULL>"},
        PacketCase{"ControlByteInside", A, "a\tb\r\n", {"a\u2409b"}, "a\tb\r\0"s, "b"},
        PacketCase{"Binary", A, "\x01\x7F\xFF", {"\u2401\u2421я"}, "\x01\x7F\xFF\0"s, "\xFF"},
        PacketCase{"HelloHex", H, "hello", {"68 65 6C 6C 6F"}, "68 65 6C 6C 6F\0"s, "6F"},
        PacketCase{"SingleByteHex", H, "Z", {"5A"}, "5A\0"s, "5A"},
        PacketCase{"CrLfHex", H, "OK\r\n", {"4F 4B 0D 0A"}, "4F 4B 0D 0A\0"s, "0D 0A"},
        PacketCase{"LineFeedsOnlyHex", H, "\n\n", {"0A 0A"}, "0A 0A\0"s, "0A"},
        PacketCase{"NulHex", H, "A\0B"s, {"41 00 42"}, "41 00 42\0"s, "00 42"},
        PacketCase{"BinaryHex", H, "\x01\x7F\xFF", {"01 7F FF"}, "01 7F FF\0"s, "FF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceivedEntriesFixture, TimeStampedEntryKeepsItsLastByte) {
    form.VisTime->setChecked(true);
    Receive("hello");
    const std::string stamp = TimeStampPrefix(LogDirection::RX, program.env.clock.time());
    EXPECT_EQ(FileBytes(), stamp + "hello\0\r\n"s);
    EXPECT_EQ(Lines(), std::vector<std::string>{stamp + "hello"});
}

// The line pauses between the CR and the LF: the LF that opens the next packet finishes
// that line end and adds no empty line.
TEST_F(ReceivedEntriesFixture, CrLfSplitAcrossTwoPacketsIsOneLineEnd) {
    Receive("OK\r");
    Receive("\nNEXT\r\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"OK", "NEXT"}));
    EXPECT_EQ(FileBytes(), "OK\r\0\r\nNEXT\r\0\r\n"s);
}

// The line pauses before an LF-only device's line end: the entry already ends the line,
// so the LF arriving alone leaves nothing, and the next line follows on its own.
TEST_F(ReceivedEntriesFixture, LfArrivingAfterItsLineGivesNoEmptyLine) {
    Receive("line A");
    Receive("\n");
    Receive("line B\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"line A", "line B"}));
    EXPECT_EQ(FileBytes(), "line A\0\r\nline B\r\0\r\n"s);
}

}  // namespace
