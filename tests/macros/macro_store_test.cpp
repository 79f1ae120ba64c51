// The macro library's record layout and the validation of its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "macros/macro_store.h"
#include "platform/little_endian.h"
#include "platform/short_str.h"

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

// Where two records first differ (npos when they hold the same bytes): a short report
// instead of two 100 kB strings.
size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return left == a.end() && right == b.end() ? std::string::npos
                                               : static_cast<size_t>(left - a.begin());
}

std::string Field(const MacroList& list, size_t offset, size_t length) {
    return list.Bytes().substr(offset, length);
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
        for (char byte : list.Bytes()) {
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
    list.Assign(std::string(kMacroListSize, '\xAA'));
    list.SetName(1, "ab");
    EXPECT_EQ(Field(list, 12248, 4), std::string("\x02"
                                                 "ab\xAA"));
    list.Clear();
    EXPECT_EQ(list.Name(1), "");
    const std::string bytes = list.Bytes();
    EXPECT_EQ(bytes[12248 + 1], 'a');  // the old text's bytes stay
    EXPECT_EQ(bytes[102296], '\xAA');  // spare bytes
    EXPECT_EQ(bytes[102504 + 75], '\xAA');
    EXPECT_EQ(list.Marker(), static_cast<int32_t>(0xAAAAAAAA));  // clearing keeps it
}

TEST(MacroListTexts, ALengthBeyondTheFieldReadsOnlyTheField) {
    std::string record(kMacroListSize, '\0');
    record[12248] = '\xFF';  // a name field claiming 255 characters
    MacroList list;
    list.Assign(record);
    EXPECT_EQ(list.Name(1).size(), 51u);
}

TEST(MacroFile, LoadDecidesValidOrDamaged) {
    const std::string valid = ValidFile();
    std::string badThird = valid;
    badThird[2 * kMacroListSize + kMarkerOffset] = 0x38;
    std::string bad101st = ValidFile(kMacroListSize);
    std::string badLast = valid;
    badLast[99 * kMacroListSize + kMarkerOffset + 3] = 0x01;  // the marker's top byte only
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
        {"bad marker in the last record only", badLast, MacroFileState::Damaged},
        {"one byte", valid.substr(0, 1), MacroFileState::Damaged},
        {"one record", valid.substr(0, kMacroListSize), MacroFileState::Damaged},
        {"cut inside the first marker", valid.substr(0, kMarkerOffset + 2),
         MacroFileState::Damaged},
        {"cut right after the last marker", valid.substr(0, kMacroFileSize - 76),
         MacroFileState::Damaged},
        {"99 whole records", valid.substr(0, 99 * kMacroListSize), MacroFileState::Damaged},
        {"one byte too long", valid + '\x01', MacroFileState::Valid},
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

// The record is held in pages: every edit must give the bytes a flat record would hold,
// whichever pages a field touches (command 4 straddles the first page boundary, the
// marker sits in the short last page), and bytes read from a file must stay.
TEST(MacroListPages, EditsGiveTheBytesOfAFlatRecord) {
    struct Row {
        const char* name;
        size_t offset;  // of the field as the file holds it
        size_t capacity;
        void (*store)(MacroList&, std::string_view);
    };
    const Row rows[] = {
        {"list name", 0, 151, [](MacroList& l, std::string_view t) { l.SetListName(t); }},
        {"command across a page boundary", 908, 251,
         [](MacroList& l, std::string_view t) { l.SetCommand(4, t); }},
        {"command 48", 11996, 251, [](MacroList& l, std::string_view t) { l.SetCommand(48, t); }},
        {"name 48", 14692, 51, [](MacroList& l, std::string_view t) { l.SetName(48, t); }},
        {"help 48/12", 102144, 151, [](MacroList& l, std::string_view t) { l.SetHelp(48, 12, t); }},
    };
    std::string garbage(kMacroListSize, '\0');
    for (size_t i = 0; i < garbage.size(); i += 7) {
        garbage[i] = static_cast<char>(i % 251 + 1);
    }
    const std::string starts[] = {std::string(kMacroListSize, '\0'), garbage};
    for (const std::string& start : starts) {
        for (const Row& row : rows) {
            MacroList list;
            list.Assign(start);
            std::string flat = start;
            const std::string texts[] = {std::string(300, 'x'), "ab", ""};
            for (const std::string& text : texts) {
                row.store(list, text);
                WriteShortStr(flat.data(), row.offset, row.capacity, text);
                ASSERT_EQ(FirstDifference(list.Bytes(), flat), std::string::npos)
                    << row.name << " / " << text.size();
            }
            list.SetMarker(kMacroListMarker);
            WriteInt32LE(flat.data() + kMarkerOffset, kMacroListMarker);
            EXPECT_EQ(FirstDifference(list.Bytes(), flat), std::string::npos) << row.name;
            const MacroList copy = list;
            EXPECT_EQ(FirstDifference(copy.Bytes(), flat), std::string::npos) << row.name;
            EXPECT_TRUE(copy == list) << row.name;
        }
    }
}

TEST(MacroListPages, EditedLibrarySavesAndLoadsByteForByte) {
    std::string file = ValidFile();
    file[7 * kMacroListSize + 102296] = '\x77';  // a spare byte of list 8
    file[9 * kMacroListSize + 1000] = '\x01';    // a stray byte inside a command
    MacroStore store;
    ASSERT_EQ(store.Load(file), MacroFileState::Valid);
    store.List(8).SetCommand(4, "AT+GMR");
    store.List(8).SetHelp(48, 12, "last line");
    store.List(50).SetName(1, "ping");

    const std::string saved = store.FileBytes();
    ASSERT_EQ(saved.size(), kMacroFileSize);
    std::string expected = file;
    WriteShortStr(expected.data() + 7 * kMacroListSize, CommandOffset(4), kCommandCapacity,
                  "AT+GMR");
    WriteShortStr(expected.data() + 7 * kMacroListSize, HelpOffset(48, 12), kHelpLineCapacity,
                  "last line");
    WriteShortStr(expected.data() + 49 * kMacroListSize, NameOffset(1), kMacroNameCapacity, "ping");
    EXPECT_EQ(FirstDifference(saved, expected), std::string::npos);

    MacroStore again;
    ASSERT_EQ(again.Load(saved), MacroFileState::Valid);
    EXPECT_EQ(again.List(8).Command(4), "AT+GMR");
    EXPECT_EQ(again.List(8).Help(48, 12), "last line");
    EXPECT_EQ(again.List(50).Name(1), "ping");
    EXPECT_EQ(FirstDifference(again.FileBytes(), saved), std::string::npos);
}

TEST(MacroListPages, OnlyPagesWithDataTakeMemory) {
    MacroStore store;
    for (int n = 1; n <= kMacroListCount; ++n) {
        ASSERT_EQ(store.List(n).PagesHeld(), 0u) << n;
    }
    EXPECT_EQ(FirstDifference(store.FileBytes(), std::string(kMacroFileSize, '\0')),
              std::string::npos);

    // A rebuilt list holds its name's page and its marker's page, and so does the same
    // list read back from its file.
    store.ResetAll();
    MacroStore loaded;
    ASSERT_EQ(loaded.Load(store.FileBytes()), MacroFileState::Valid);
    for (int n = 1; n <= kMacroListCount; ++n) {
        ASSERT_EQ(store.List(n).PagesHeld(), 2u) << n;
        ASSERT_EQ(loaded.List(n).PagesHeld(), 2u) << n;
    }

    // Empty texts stored into an untouched list (as taking back an empty panel does)
    // allocate nothing; a text allocates the page it lies in.
    MacroList list;
    for (int k = 1; k <= kMacrosPerList; ++k) {
        list.SetCommand(k, "");
        list.SetName(k, "");
        list.SetHelp(k, 12, "");
    }
    EXPECT_EQ(list.PagesHeld(), 0u);
    list.SetHelp(48, 12, "x");
    EXPECT_EQ(list.PagesHeld(), 1u);
}

TEST(MacroListPages, AnEmptyPageEqualsAnAbsentOne) {
    MacroList zeroed;
    zeroed.SetMarker(kMacroListMarker);
    zeroed.SetMarker(0);  // the page stays, holding only zeros
    ASSERT_EQ(zeroed.PagesHeld(), 1u);
    const MacroList untouched;
    EXPECT_TRUE(zeroed == untouched);
    EXPECT_TRUE(untouched == zeroed);
    MacroList marked;
    marked.SetMarker(1);
    EXPECT_FALSE(marked == untouched);
    EXPECT_FALSE(untouched == marked);
    marked = untouched;
    EXPECT_EQ(marked.PagesHeld(), 0u);
    EXPECT_TRUE(marked == untouched);
}

// The bytes at the very end of a record, in its short last page, and a library whose
// only data are in its last record: stored, copied, compared, saved and loaded as a flat
// record would be, and cleared back to zeros equal to an untouched record again.
TEST(MacroListPages, TheLastByteOfTheLastRecord) {
    struct Row {
        const char* name;
        size_t at;  // within the record
    };
    const Row rows[] = {
        {"last byte", kMacroListSize - 1},
        {"first byte of the last page", (MacroList::kPageCount - 1) * MacroList::kPageSize},
        {"last byte before the last page", (MacroList::kPageCount - 1) * MacroList::kPageSize - 1}};
    for (const Row& row : rows) {
        std::string record(kMacroListSize, '\0');
        WriteInt32LE(record.data() + kMarkerOffset, kMacroListMarker);
        record[row.at] = '\xA5';
        std::string file = ValidFile();
        file.replace(99 * kMacroListSize, kMacroListSize, record);

        MacroStore store;
        ASSERT_EQ(store.Load(file), MacroFileState::Valid) << row.name;
        EXPECT_EQ(FirstDifference(store.List(100).Bytes(), record), std::string::npos) << row.name;
        const std::string saved = store.FileBytes();
        ASSERT_EQ(saved.size(), kMacroFileSize) << row.name;
        EXPECT_EQ(FirstDifference(saved, file), std::string::npos) << row.name;
        MacroStore again;
        ASSERT_EQ(again.Load(saved), MacroFileState::Valid) << row.name;
        EXPECT_TRUE(again.List(100) == store.List(100)) << row.name;

        // A copy holds the byte; the byte cleared, the record equals one of zeros but its
        // marker, and the copy still differs from it.
        const MacroList copy = store.List(100);
        MacroList cleared = store.List(100);
        std::string zeroed = record;
        zeroed[row.at] = '\0';
        cleared.Assign(zeroed);
        EXPECT_FALSE(cleared == copy) << row.name;
        MacroList markedOnly;
        markedOnly.SetMarker(kMacroListMarker);
        EXPECT_TRUE(cleared == markedOnly) << row.name;
        EXPECT_TRUE(markedOnly == cleared) << row.name;
        EXPECT_EQ(FirstDifference(copy.Bytes(), record), std::string::npos) << row.name;
    }
}

TEST(MacroListPages, TextsOfTheLastMacroClearedBackToZeros) {
    MacroStore store;
    store.ResetAll();
    const std::string before = store.FileBytes();
    MacroList& last = store.List(100);
    last.SetHelp(48, 12, std::string(400, '\xFF'));
    last.SetCommand(48, std::string(300, '\x80'));
    last.SetName(48, "name");
    EXPECT_EQ(last.Help(48, 12), std::string(kHelpLineCapacity, '\xFF'));
    EXPECT_EQ(last.Marker(), kMacroListMarker);
    last.SetHelp(48, 12, "");
    last.SetCommand(48, "");
    last.SetName(48, "");
    EXPECT_EQ(last.Help(48, 12), "");
    MacroStore loaded;
    ASSERT_EQ(loaded.Load(store.FileBytes()), MacroFileState::Valid);
    EXPECT_EQ(loaded.List(100).Help(48, 12), "");
    EXPECT_EQ(loaded.List(100).Command(48), "");
    EXPECT_EQ(loaded.List(100).Marker(), kMacroListMarker);
    last.Reset(100);
    EXPECT_EQ(last.ListName(), "List 100");
    EXPECT_EQ(FirstDifference(store.FileBytes().substr(0, 99 * kMacroListSize),
                              before.substr(0, 99 * kMacroListSize)),
              std::string::npos);
}

}  // namespace
