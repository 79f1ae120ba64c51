// The two forms of a command, by its source: typed texts encoded from their characters,
// the program's Windows-1251 texts converted, command-file lines sent as they are; the
// history always gets Windows-1251.
#include <gtest/gtest.h>

#include <string>

#include "tx/outgoing_command.h"

namespace {

// "Привет" in Windows-1251 (code page table) and in UTF-8 (U+041F U+0440 U+0438 U+0432
// U+0435 U+0442); "中文 ←" in UTF-8 (U+4E2D U+6587 U+0020 U+2190).
const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\x20\xE2\x86\x90";

// A typed text, given as its UTF-8.
OutgoingCommand Typed(std::string_view text, DataMode mode, TextEncoding encoding) {
    return TypedCommand(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), mode,
                        encoding);
}

struct FormsRow {
    const char* name;
    OutgoingCommand (*source)(std::string_view, DataMode, TextEncoding);
    std::string input;  // typed: its UTF-8; otherwise the bytes the source holds
    DataMode mode;
    TextEncoding encoding;
    std::string recorded;
    std::string bytes;
};

void PrintTo(const FormsRow& row, std::ostream* out) {
    *out << row.name;
}

class CommandForms : public ::testing::TestWithParam<FormsRow> {};

TEST_P(CommandForms, HistoryTextAndDeviceBytes) {
    const FormsRow& row = GetParam();
    const OutgoingCommand command = row.source(row.input, row.mode, row.encoding);
    EXPECT_EQ(command.recorded, row.recorded);
    EXPECT_EQ(command.bytes, row.bytes);
}

constexpr DataMode kAscii = DataMode::ASCII;
constexpr DataMode kHex = DataMode::HEX;
constexpr TextEncoding kCp1251 = TextEncoding::Cp1251;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

const FormsRow kFormsRows[] = {
    {"TypedInWindows1251", Typed, kPrivetUtf8, kAscii, kCp1251, kPrivetCp1251, kPrivetCp1251},
    {"TypedInUtf8", Typed, kPrivetUtf8, kAscii, kUtf8, kPrivetCp1251, kPrivetUtf8},
    // What Windows-1251 cannot hold is '?' in the history, and whole for a UTF-8 device.
    {"TypedBeyondWindows1251InUtf8", Typed, kChineseUtf8, kAscii, kUtf8, "?? ?", kChineseUtf8},
    {"TypedBeyondWindows1251InWindows1251", Typed, kChineseUtf8, kAscii, kCp1251, "?? ?", "?? ?"},
    // HEX digits stand at fixed places, one character each.
    {"TypedHexInUtf8", Typed, "01 \xD1\x91", kHex, kUtf8, "01 \xB8", "01 \xB8"},
    {"MacroInWindows1251", ProgramCommand, kPrivetCp1251, kAscii, kCp1251, kPrivetCp1251,
     kPrivetCp1251},
    {"MacroInUtf8", ProgramCommand, kPrivetCp1251, kAscii, kUtf8, kPrivetCp1251, kPrivetUtf8},
    {"MacroHexInUtf8", ProgramCommand, "01 \xB8", kHex, kUtf8, "01 \xB8", "01 \xB8"},
    // A file's bytes go out as they are, whatever the file and the device speak.
    {"Utf8FileInUtf8", FileCommand, kPrivetUtf8, kAscii, kUtf8, kPrivetCp1251, kPrivetUtf8},
    {"Windows1251FileInWindows1251", FileCommand, kPrivetCp1251, kAscii, kCp1251, kPrivetCp1251,
     kPrivetCp1251},
    {"Utf8FileInWindows1251", FileCommand, kPrivetUtf8, kAscii, kCp1251, kPrivetUtf8, kPrivetUtf8},
    // Bytes that are no UTF-8 still go out; the history reads them as U+FFFD, '?'.
    {"Windows1251FileInUtf8", FileCommand, kPrivetCp1251, kAscii, kUtf8, "??????", kPrivetCp1251},
    {"Utf8FileHexInUtf8", FileCommand, "01 \xD1\x91", kHex, kUtf8, "01 \xD1\x91", "01 \xD1\x91"},
};

INSTANTIATE_TEST_SUITE_P(Sources, CommandForms, ::testing::ValuesIn(kFormsRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A file line put into the command line (as the device reads it), or called back from
// the history (as the drop-down shows Windows-1251), goes out as the same bytes when the
// command line is sent.
TEST(CommandForms, AFileLineSentAgainFromTheCommandLineKeepsItsBytes) {
    struct Row {
        std::string line;
        TextEncoding encoding;
    };
    const Row rows[] = {{kPrivetUtf8, kUtf8}, {kPrivetCp1251, kCp1251}, {"AT+X?", kUtf8}};
    for (const Row& row : rows) {
        const QString shown = DeviceText(row.line, row.encoding);
        EXPECT_EQ(TypedCommand(shown, kAscii, row.encoding).bytes, row.line);
        const std::string recorded = FileCommand(row.line, kAscii, row.encoding).recorded;
        EXPECT_EQ(TypedCommand(FromCp1251(recorded), kAscii, row.encoding).bytes, row.line);
    }
}

}  // namespace
