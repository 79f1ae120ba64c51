// The settings record in its file's byte layout.
#include <gtest/gtest.h>

#include <string>

#include "app/settings_file.h"
#include "app/settings_record.h"
#include "support/temp_dir.h"

namespace {

namespace so = settings_offset;

// The explicit size keeps zero bytes, at which a string built from the pointer alone would end.
std::string Bytes(const SettingsRecord& r, size_t offset, size_t size) {
    return std::string(r.bytes.data() + offset, size);
}

TEST(SettingsRecord, IntegersAreLittleEndianAtTheirOffsets) {
    const struct {
        const char* field;
        size_t offset;
    } rows[] = {{"rxTimeoutMs", so::kRxTimeoutMs},
                {"fontSize", so::kFontSize},
                {"backColor", so::kBackColor},
                {"textColor", so::kTextColor},
                {"periodMs", so::kPeriodMs}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        // Each row needs a fresh record because the fields touch: backColor ends at 275 and
        // textColor starts at 276, so the 0x01 left there by one row would fail the next row's
        // check of the byte before it.
        SettingsRecord r;
        r.SetInt32(row.offset, -2);  // 0xFFFFFFFE
        EXPECT_EQ(Bytes(r, row.offset, 4), "\xFE\xFF\xFF\xFF");
        r.SetInt32(row.offset, 0x01020304);
        EXPECT_EQ(Bytes(r, row.offset, 4), "\x04\x03\x02\x01");
        EXPECT_EQ(r.Int32(row.offset), 0x01020304);
        // Nothing around the field was touched.
        EXPECT_EQ(r.bytes[row.offset - 1], 0);
        EXPECT_EQ(r.bytes[row.offset + 4], 0);
    }
}

TEST(SettingsRecord, PortNameKeepsFiveCharactersAndReadsBackAtMostFour) {
    const struct {
        const char* name;
        // A length byte, then five character bytes. COM10 is stored with length 5 but a zero in
        // the fifth place, so it reads back as COM1. The literals are split after the length
        // because C is a hex digit and would be drawn into the escape.
        const char* stored;  // the six bytes of the field
        const char* readBack;
    } rows[] = {
        {"COM3",
         "\x04"
         "COM3\0",
         "COM3"},
        {"COM10",
         "\x05"
         "COM1\0",
         "COM1"},
        {"/dev/ttyUSB0",
         "\x05"
         "/dev\0",
         "/dev"},
        {"", "\x00\0\0\0\0\0", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsRecord r;
        r.SetPortName(row.name);
        EXPECT_EQ(Bytes(r, so::kPortName, 6), std::string(row.stored, 6));
        EXPECT_EQ(r.PortName(), row.readBack);
    }
}

TEST(SettingsRecord, NoSelectionIsStoredAs255) {
    SettingsRecord r;
    // The index takes one byte, so -1 becomes 255 and has to be turned back into -1 on reading,
    // while 7 passes through unchanged.
    r.SetItemIndex(so::kBaudIndex, -1);
    EXPECT_EQ(r.Byte(so::kBaudIndex), 255);
    EXPECT_EQ(r.ItemIndex(so::kBaudIndex), -1);
    r.SetItemIndex(so::kBaudIndex, 7);
    EXPECT_EQ(r.ItemIndex(so::kBaudIndex), 7);
}

TEST(SettingsRecord, TextsAreCutTo250AndKeepTheBytesAfterThem) {
    SettingsRecord r;
    // A filler other than zero makes untouched bytes visible: the three-character text takes four
    // bytes, and the fifth must still be a #.
    r.bytes.fill('#');
    r.SetText(so::kTail, "$0D");
    EXPECT_EQ(Bytes(r, so::kTail, 5), "\x03$0D#");
    r.SetText(so::kCommandLine, std::string(300, 'x'));
    EXPECT_EQ(r.Byte(so::kCommandLine), 250);
    EXPECT_EQ(r.Text(so::kCommandLine), std::string(250, 'x'));
    // The command line's length byte and 250 characters fill offsets 289 to 539, so one character
    // more would overwrite the tail's length, 3, at 540.
    EXPECT_EQ(r.bytes[so::kCommandLine + 251], '\x03');  // the tail's, right after it
}

// The whole text has to be a number that fits 32 bits: trailing letters, a leading space and
// 99999999999 all give 1000, while 0 counts as a number and stays 0.
TEST(SettingsRecord, PeriodIsTheTextsNumberOr1000) {
    const struct {
        const char* text;
        int32_t stored;
    } rows[] = {{"", 1000},    {"250", 250},  {"0", 0},     {"99999", 99999},
                {"12a", 1000}, {"abc", 1000}, {" 5", 1000}, {"99999999999", 1000}};
    for (const auto& row : rows) {
        EXPECT_EQ(StoredPeriod(row.text), row.stored) << '"' << row.text << '"';
    }
}

TEST(SettingsRecord, DesignRecordHoldsTheWindowsDesignValues) {
    // The arguments are the background colour, the text colour and the font size, in that order.
    const SettingsRecord r = DesignSettings(0xFF00000F, 0xFF000008, 8);
    EXPECT_EQ(r.PortName(), "");
    EXPECT_EQ(r.ItemIndex(so::kBaudIndex), 0);
    EXPECT_EQ(r.ItemIndex(so::kDataBitsIndex), 3);
    EXPECT_EQ(r.ItemIndex(so::kStopBitsIndex), 0);
    EXPECT_EQ(r.Int32(so::kFontSize), 8);
    EXPECT_EQ(r.UInt32(so::kBackColor), 0xFF00000Fu);
    EXPECT_EQ(r.UInt32(so::kTextColor), 0xFF000008u);
    EXPECT_EQ(r.Byte(so::kDataMode), 1);
    EXPECT_EQ(r.Byte(so::kSendMode), 1);
    EXPECT_EQ(r.Int32(so::kPeriodMs), 1000);
    EXPECT_EQ(r.Text(so::kTail), "$0D");
    EXPECT_EQ(r.Byte(so::kShowNames), 1);
}

TEST(SettingsFile, AMissingFileIsCreatedAndAShortOneIsAnInputOutputError) {
    TempWorkDir folder;
    SettingsRecord record;
    const SettingsRecord design = DesignSettings(1, 2, 8);
    SettingsFileRead read = LoadSettingsFile("Cfg", record, design);
    EXPECT_FALSE(read.failure.Failed());
    EXPECT_FALSE(read.existed);
    EXPECT_EQ(ReadFileBytes(folder.File("Cfg")), std::string(design.View()));

    // The last field, showNames, is the byte at offset 791, so a file of 791 bytes lacks just that
    // field.
    WriteFileBytes(folder.File("Cfg"), std::string(791, '\x01'));
    SettingsRecord untouched;
    read = LoadSettingsFile("Cfg", untouched, design);
    EXPECT_TRUE(read.existed);
    EXPECT_EQ(read.failure.error, EIO);
    EXPECT_TRUE(read.failure.tooShort);
    // A failed read must leave the caller's record as it was constructed, with none of the 0x01
    // bytes that could be read.
    EXPECT_EQ(untouched.bytes, SettingsRecord().bytes);
    EXPECT_EQ(ReadFileBytes(folder.File("Cfg")).size(), 791u);  // left as it was
}

}  // namespace
