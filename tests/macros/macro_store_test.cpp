// The macro library's record layout and the validation of its file.
#include <gtest/gtest.h>

#include <string>

#include "macros/macro_store.h"

namespace {

// A valid library file whose list n is named "L<n>", with extra bytes after it.
std::string ValidFile(size_t extraBytes = 0) {
    MacroStore store;
    store.ResetAll();
    for (int n = 1; n <= kMacroListCount; ++n) {
        store.List(n).SetListName('L' + std::to_string(n));
    }
    return store.FileBytes() + std::string(extraBytes, '\x5A');
}

std::string Field(const MacroList& list, size_t offset, size_t length) {
    return std::string(list.bytes.data() + offset, length);
}

// The offsets as the file format fixes them, written out by hand.
TEST(MacroListLayout, EveryTextSitsAtItsFixedOffset) {
    struct Row {
        const char* name;
        void (*store)(MacroList&);
        size_t offset;
    };
    const Row rows[] = {
        {"list name", [](MacroList& l) { l.SetListName("xyz"); }, 0},
        {"command 1", [](MacroList& l) { l.SetCommand(1, "xyz"); }, 152},
        {"command 2", [](MacroList& l) { l.SetCommand(2, "xyz"); }, 404},
        {"command 48", [](MacroList& l) { l.SetCommand(48, "xyz"); }, 11996},
        {"name 1", [](MacroList& l) { l.SetName(1, "xyz"); }, 12248},
        {"name 48", [](MacroList& l) { l.SetName(48, "xyz"); }, 14692},
        {"help 1/1", [](MacroList& l) { l.SetHelp(1, 1, "xyz"); }, 14744},
        {"help 1/12", [](MacroList& l) { l.SetHelp(1, 12, "xyz"); }, 16416},
        {"help 2/1", [](MacroList& l) { l.SetHelp(2, 1, "xyz"); }, 16568},
        {"help 48/12", [](MacroList& l) { l.SetHelp(48, 12, "xyz"); }, 102144},
    };
    for (const Row& row : rows) {
        MacroList list;
        row.store(list);
        EXPECT_EQ(Field(list, row.offset, 4), std::string("\x03xyz")) << row.name;
        // Nothing else of the record was touched.
        size_t set = 0;
        for (char byte : list.bytes) {
            set += byte != 0 ? 1 : 0;
        }
        EXPECT_EQ(set, 4u) << row.name;
    }
}

TEST(MacroListLayout, MarkerIsLittleEndianAtItsOffset) {
    MacroList list;
    list.SetMarker(kMacroListMarker);
    EXPECT_EQ(Field(list, 102500, 4), std::string("\x39\x30\x00\x00", 4));
    EXPECT_EQ(list.Marker(), 12345);
    list.SetMarker(-2);
    EXPECT_EQ(Field(list, 102500, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(list.Marker(), -2);
}

TEST(MacroListTexts, LongTextsAreCutToTheirFieldAndNeighboursKept) {
    MacroList list;
    list.SetName(2, "neighbour");
    list.SetName(1, std::string(60, 'n'));
    list.SetCommand(1, std::string(300, 'c'));
    list.SetListName(std::string(200, 'l'));
    list.SetHelp(1, 1, std::string(200, 'h'));
    EXPECT_EQ(list.Name(1), std::string(51, 'n'));
    EXPECT_EQ(list.Command(1), std::string(251, 'c'));
    EXPECT_EQ(list.ListName(), std::string(151, 'l'));
    EXPECT_EQ(list.Help(1, 1), std::string(151, 'h'));
    EXPECT_EQ(list.Name(2), "neighbour");
    EXPECT_EQ(list.Command(2), "");
}

TEST(MacroListTexts, BytesPastATextAndSpareBytesStayAsRead) {
    MacroList list;
    list.bytes.fill('\xAA');
    list.SetName(1, "ab");
    EXPECT_EQ(Field(list, 12248, 4), std::string("\x02"
                                                 "ab\xAA"));
    list.Clear();
    EXPECT_EQ(list.Name(1), "");
    EXPECT_EQ(list.bytes[12248 + 1], 'a');  // the old text's bytes stay
    EXPECT_EQ(list.bytes[102296], '\xAA');  // spare bytes
    EXPECT_EQ(list.bytes[102504 + 75], '\xAA');
    EXPECT_EQ(list.Marker(), static_cast<int32_t>(0xAAAAAAAA));  // clearing keeps it
}

TEST(MacroListTexts, ALengthBeyondTheFieldReadsOnlyTheField) {
    MacroList list;
    list.bytes[12248] = '\xFF';  // a name field claiming 255 characters
    EXPECT_EQ(list.Name(1).size(), 51u);
}

TEST(MacroFile, LoadDecidesValidOrDamaged) {
    const std::string valid = ValidFile();
    std::string badThird = valid;
    badThird[2 * kMacroListSize + kMarkerOffset] = 0x38;
    std::string bad101st = ValidFile(kMacroListSize);
    struct Row {
        const char* name;
        std::string bytes;
        MacroFileState expected;
    };
    const Row rows[] = {
        {"empty", "", MacroFileState::Damaged},
        {"100 records", valid, MacroFileState::Valid},
        {"100 records and a part", ValidFile(1000), MacroFileState::Valid},
        {"101 records, the last with a bad marker", bad101st, MacroFileState::Valid},
        {"99 records and a part", valid.substr(0, kMacroFileSize - 1), MacroFileState::Damaged},
        {"bad marker in record 3", badThird, MacroFileState::Damaged},
    };
    for (const Row& row : rows) {
        MacroStore store;
        EXPECT_EQ(store.Load(row.bytes), row.expected) << row.name;
    }
}

TEST(MacroFile, LoadKeepsEveryByteAndSavesExactly100Records) {
    std::string file = ValidFile(3 * kMacroListSize);
    file[5 * kMacroListSize + 102296] = '\x77';  // a spare byte of list 6
    MacroStore store;
    ASSERT_EQ(store.Load(file), MacroFileState::Valid);
    EXPECT_EQ(store.List(100).ListName(), "L100");
    EXPECT_EQ(store.FileBytes(), file.substr(0, kMacroFileSize));
}

TEST(MacroFile, ResetNamesEveryListByItsNumber) {
    MacroStore store;
    store.List(3).SetCommand(5, "AT");
    store.ResetAll();
    EXPECT_EQ(store.List(1).ListName(), "List 1");
    EXPECT_EQ(store.List(100).ListName(), "List 100");
    EXPECT_EQ(store.List(3).Command(5), "");
    const std::string bytes = store.FileBytes();
    ASSERT_EQ(bytes.size(), 10258000u);
    MacroStore again;
    EXPECT_EQ(again.Load(bytes), MacroFileState::Valid);
}

}  // namespace
