// Command encoding: checksum templates, tail expansion and the packet of one send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tx/command_encoding.h"
#include "tx/hex_digits.h"
#include "tx/outgoing_command.h"

namespace {

// "41 54 0D" -> the three bytes.
std::string Bytes(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        if (!hex.empty()) {
            hex += ' ';
        }
        hex += kDigits[b / 16];
        hex += kDigits[b % 16];
    }
    return hex;
}

TEST(HexToInt, DigitsOfBothCasesAndEverythingElseIsZero) {
    struct Row {
        char c;
        int value;
    };
    const std::vector<Row> rows = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15},  {'a', 10}, {'f', 15},
                                   {'G', 0}, {'g', 0}, {' ', 0},  {'$', 0},   {'\0', 0}, {'/', 0},
                                   {':', 0}, {'@', 0}, {'`', 0},  {'\xC0', 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(HexToInt(row.c), row.value) << "character code " << int(row.c);
    }
}

TEST(CalcCsum, TheNineTemplatesOverAsciiAbc) {
    const std::vector<int> expected = {0x26, 0xC5, 0x63, 0x60, 0x01, 0x63, 0xD9, 0x3A, 0x9C};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CalcCsum(kChecksumTemplates[i], ChecksumData("abc", DataMode::ASCII)),
                  expected[i])
            << kChecksumTemplates[i];
    }
}

TEST(CalcCsum, ShortDataGiveTheValuesOfAnEmptyRange) {
    // "a" has one byte: ranges from index 1 or 2 are empty.
    const std::vector<int> expected = {0x61, 0, 0, 0x61, 0, 0, 0x9E, 0xFF, 0xFF};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CalcCsum(kChecksumTemplates[i], ChecksumData("a", DataMode::ASCII)), expected[i])
            << kChecksumTemplates[i];
    }
    EXPECT_EQ(ChecksumValue(0, ""), 0);
    EXPECT_EQ(ChecksumValue(3, ""), 0);
    EXPECT_EQ(ChecksumValue(6, ""), 0xFF);
}

TEST(CalcCsum, TextsThatAreNoTemplateAreNotLookedUp) {
    EXPECT_EQ(CalcCsum("[XOR_8(1..n)]", "abc"), std::nullopt);
    EXPECT_EQ(CalcCsum("[sum_8(0..n)]", "abc"), std::nullopt);
}

TEST(ChecksumData, HexPairsAtEveryThirdCharacter) {
    struct Row {
        const char* name;
        std::string command;
        std::string data;
    };
    const std::vector<Row> rows = {
        {"pairs with blanks", "01 03 00 0A", Bytes("01 03 00 0A")},
        {"lone last digit left out", "01 02 3", Bytes("01 02")},
        {"a single digit gives nothing", "7", ""},
        {"any separator", "01-02x03", Bytes("01 02 03")},
        {"non-digits count as zero", "ZZ 1G", Bytes("00 10")},
        {"out of step, the lone last digit left out", "0D0A", Bytes("0D")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Hex(ChecksumData(row.command, DataMode::HEX)), Hex(row.data)) << row.name;
    }
    EXPECT_EQ(ChecksumData("$GP", DataMode::ASCII), "$GP");
}

TEST(CalcCsum, CoversTheWholeOfALongCommand) {
    // 300 characters: more than a 255-byte buffer could hold.
    const std::string command(300, '\x01');
    EXPECT_EQ(CalcCsum("[SUM_8(0..n)]", ChecksumData(command, DataMode::ASCII)), 300 % 256);
    EXPECT_EQ(CalcCsum("[SUM_8(2..n)]", ChecksumData(command, DataMode::ASCII)), 298 % 256);
    std::string hexCommand;
    for (int i = 0; i < 300; ++i) {
        hexCommand += "01 ";
    }
    EXPECT_EQ(CalcCsum("[SUM_8(0..n)]", ChecksumData(hexCommand, DataMode::HEX)), 300 % 256);
}

TEST(ConvAddStr, ExpandsTemplatesAndLeavesTheRest) {
    struct Row {
        const char* name;
        std::string tail;
        std::string command;
        DataMode mode;
        std::string expanded;
    };
    const std::vector<Row> rows = {
        {"xor after a star", "*[XOR_8 (0..n)]$0D$0A", "AT", DataMode::ASCII, "*15$0D$0A"},
        {"two occurrences of one template", "[SUM_8(0..n)]-[SUM_8(0..n)]", "abc", DataMode::ASCII,
         "26-26"},
        {"several templates", "[FF - SUM_8(2..n)][XOR_8 (1..n)][SUM_8(1..n)]", "abc",
         DataMode::ASCII, "9C01C5"},
        {"tooltip spelling is literal text", "*[XOR_8(1..n)]$0D$0A", "AT", DataMode::ASCII,
         "*[XOR_8(1..n)]$0D$0A"},
        {"lowercase is literal text", "[sum_8(0..n)]", "AT", DataMode::ASCII, "[sum_8(0..n)]"},
        {"hex command", " [SUM_8(0..n)]", "01 03 00 0A", DataMode::HEX, " 0E"},
        {"no template", "$0D", "AT", DataMode::ASCII, "$0D"},
        {"empty tail", "", "AT", DataMode::ASCII, ""},
        // The inserted FF completes a complement template, which is expanded in turn.
        {"value that forms a later template", "[[SUM_8(0..n)] - SUM_8(0..n)]", "\xFF",
         DataMode::ASCII, "00"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvAddStr(row.tail, row.command, row.mode), row.expanded) << row.name;
    }
}

struct SendCase {
    const char* name;
    std::string command;
    std::string tail;  // as typed, before expansion
    DataMode mode;
    std::string packet;  // hexadecimal pairs
    std::string body;
};

// Test listings show the case by its name.
void PrintTo(const SendCase& c, std::ostream* out) {
    *out << c.name;
}

class ComposeTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(ComposeTest, PacketAndLogBody) {
    const SendCase& c = GetParam();
    const Composition composed =
        ComposePacket(c.command, ConvAddStr(c.tail, c.command, c.mode), c.mode);
    EXPECT_EQ(Hex(composed.packet), c.packet);
    EXPECT_EQ(composed.body, c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeTest,
    ::testing::Values(
        SendCase{"AsciiXorTemplateAndEscapes", "AT", "*[XOR_8 (0..n)]$0D$0A", DataMode::ASCII,
                 "41 54 2A 31 35 0D 0A", "AT*15\r\n"},
        SendCase{"AsciiEscapedSumIsOneRawByte", "AT", "$[SUM_8(0..n)]", DataMode::ASCII, "41 54 95",
                 "AT\x95"},
        SendCase{"TooltipSpellingIsNoTemplate", "AT", "*[XOR_8(1..n)]$0D$0A", DataMode::ASCII,
                 "41 54 2A 5B 58 4F 52 5F 38 28 31 2E 2E 6E 29 5D 0D 0A", "AT*[XOR_8(1..n)]\r\n"},
        SendCase{"DollarOfTheCommandIsNoEscape", "$GP", "$0D", DataMode::ASCII, "24 47 50 0D",
                 "$GP\r"},
        SendCase{"AsciiEmptyTail", "AT", "", DataMode::ASCII, "41 54", "AT"},
        SendCase{"AsciiNonDigitEscape", "A", "$ZZ", DataMode::ASCII, "41 00",
                 std::string("A\0", 2)},
        SendCase{"AsciiCutEscapeMissingSecondDigit", "A", "$0D$A", DataMode::ASCII, "41 0D A0",
                 "A\r\xA0"},
        SendCase{"AsciiDollarAsLastCharacter", "A", "$", DataMode::ASCII, "41 00",
                 std::string("A\0", 2)},
        SendCase{"AsciiTwoOccurrencesOfOneTemplate", "abc", "[XOR_8 (0..n)]$[XOR_8 (0..n)]",
                 DataMode::ASCII, "61 62 63 36 30 60", "abc60`"},
        SendCase{"HexBlankThenSum", "01 03 00 0A", " [SUM_8(0..n)]", DataMode::HEX,
                 "01 03 00 0A 0E", "01 03 00 0A 0E"},
        SendCase{"HexNoSeparator", "0D0A", "", DataMode::HEX, "0D A0", "0D0A"},
        SendCase{"HexSingleDigits", "1 2 3", "", DataMode::HEX, "10 03", "1 2 3"},
        SendCase{"HexLoneDigitWithEmptyTail", "01 02 3", "", DataMode::HEX, "01 02 30", "01 02 3"},
        // The sum covers 01 02 only; the lone digit then pushes the tail out of step.
        SendCase{"HexLoneDigitLeftOutOfTheSum", "01 02 3", " [SUM_8(0..n)]", DataMode::HEX,
                 "01 02 30 30", "01 02 3 03"},
        SendCase{"HexDollarIsADigitOfZero", "0A", " $D", DataMode::HEX, "0A 0D", "0A $D"},
        SendCase{"HexTailEscapeIsNotProcessed", "01", " $0D", DataMode::HEX, "01 00", "01 $0D"}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// A typed command and its tail as a device that speaks Windows-1251 or UTF-8 gets them.
// The bytes are those of the code page table and of UTF-8 for the characters' code points
// (П U+041F is D0 9F, Ё U+0401 is D0 81, 中 U+4E2D is E4 B8 AD, ← U+2190 is E2 86 90);
// escapes and checksums work on the bytes that go out.
struct EncodedCase {
    const char* name;
    QString command;
    QString tail;
    DataMode mode;
    TextEncoding encoding;
    std::string packet;  // hexadecimal pairs
};

void PrintTo(const EncodedCase& c, std::ostream* out) {
    *out << c.name;
}

class ComposeInEncoding : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(ComposeInEncoding, PacketInTheDevicesEncoding) {
    const EncodedCase& c = GetParam();
    const std::string command = TypedInDeviceEncoding(c.command, c.mode, c.encoding);
    const std::string tail = TypedInDeviceEncoding(c.tail, c.mode, c.encoding);
    EXPECT_EQ(Hex(ComposePacket(command, ConvAddStr(tail, command, c.mode), c.mode).packet),
              c.packet);
}

constexpr TextEncoding kCp1251 = TextEncoding::Cp1251;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeInEncoding,
    ::testing::Values(
        EncodedCase{"CyrillicInWindows1251", QStringLiteral("Привет"), "$0D", DataMode::ASCII,
                    kCp1251, "CF F0 E8 E2 E5 F2 0D"},
        EncodedCase{"CyrillicInUtf8", QStringLiteral("Привет"), "$0D", DataMode::ASCII, kUtf8,
                    "D0 9F D1 80 D0 B8 D0 B2 D0 B5 D1 82 0D"},
        EncodedCase{"AsciiAlikeInBoth", "AT", "$0D$0A", DataMode::ASCII, kUtf8, "41 54 0D 0A"},
        EncodedCase{"ChecksumOfTheWindows1251Byte", QStringLiteral("Ё"), "[SUM_8(0..n)]",
                    DataMode::ASCII, kCp1251, "A8 41 38"},
        EncodedCase{"ChecksumOfTheUtf8Bytes", QStringLiteral("Ё"), "[SUM_8(0..n)]", DataMode::ASCII,
                    kUtf8, "D0 81 35 31"},
        EncodedCase{"EscapesStayTheBytesTheyName", "a", "$D0$9F", DataMode::ASCII, kUtf8,
                    "61 D0 9F"},
        EncodedCase{"TailTextInUtf8", "x", QStringLiteral("ё$0D"), DataMode::ASCII, kUtf8,
                    "78 D1 91 0D"},
        EncodedCase{"HexModeUnaffected", "01 02", " 0D", DataMode::HEX, kUtf8, "01 02 0D"},
        // A character Windows-1251 cannot hold reaches a UTF-8 device whole, in the
        // command and in the tail, and the checksum covers its bytes.
        EncodedCase{"BeyondWindows1251InUtf8", QStringLiteral("中"),
                    QStringLiteral("←$[SUM_8(0..n)]"), DataMode::ASCII, kUtf8,
                    "E4 B8 AD E2 86 90 49"},
        EncodedCase{"BeyondWindows1251InWindows1251", QStringLiteral("中"),
                    QStringLiteral("←$[SUM_8(0..n)]"), DataMode::ASCII, kCp1251, "3F 3F 3F"},
        // HEX pairs stand at fixed places: every character takes one, whatever the device
        // speaks (中 is no digit, so 0).
        EncodedCase{"HexModeTakesOneCharacterAPlace", QStringLiteral("中1 02"), "", DataMode::HEX,
                    kUtf8, "01 02"}),
    [](const ::testing::TestParamInfo<EncodedCase>& info) { return std::string(info.param.name); });

// NMEA 0183 sentences built from their body with the tail *[XOR_8 (1..n)]$0D$0A come out
// as the published sentences: the leading "$" is left out of the checksum and goes out as
// an ordinary character.
TEST(ComposePacket, NmeaSentencesFromTheirBody) {
    const std::vector<std::string> published = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
        "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39",
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
        "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D",
        "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75",
    };
    const std::string tail = "*[XOR_8 (1..n)]$0D$0A";
    for (const std::string& sentence : published) {
        const std::string body = sentence.substr(0, sentence.find('*'));
        const Composition composed =
            ComposePacket(body, ConvAddStr(tail, body, DataMode::ASCII), DataMode::ASCII);
        EXPECT_EQ(composed.packet, sentence + "\r\n");
    }
}

// The CRC catalogue's check values: each algorithm over the nine characters "123456789",
// and the same over "x123456789" from index 1 and "xy123456789" from index 2.
TEST(ChecksumBytes, CrcCatalogueCheckValues) {
    struct Row {
        const char* name;
        int firstPosition;  // of the algorithm's three templates
        std::string bytes;  // in line order
    };
    const std::vector<Row> rows = {
        {"CRC-16/MODBUS 4B37, low byte first", 9, "37 4B"},
        {"CRC-16/CCITT-FALSE 29B1, high byte first", 12, "29 B1"},
        {"CRC-32 CBF43926, low byte first", 15, "26 39 F4 CB"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Hex(ChecksumBytes(row.firstPosition, "123456789", DataMode::ASCII)), row.bytes)
            << row.name;
        EXPECT_EQ(Hex(ChecksumBytes(row.firstPosition + 1, "x123456789", DataMode::ASCII)),
                  row.bytes)
            << row.name << " from index 1";
        EXPECT_EQ(Hex(ChecksumBytes(row.firstPosition + 2, "xy123456789", DataMode::ASCII)),
                  row.bytes)
            << row.name << " from index 2";
    }
    EXPECT_EQ(ChecksumValue(9, "123456789"), 0x4B37u);
    EXPECT_EQ(ChecksumValue(12, "123456789"), 0x29B1u);
    EXPECT_EQ(ChecksumValue(15, "123456789"), 0xCBF43926u);
    // Over nothing: the start values (CRC-32 with its final xor).
    EXPECT_EQ(Hex(ChecksumBytes(9, "", DataMode::HEX)), "FF FF");
    EXPECT_EQ(Hex(ChecksumBytes(17, "ab", DataMode::HEX)), "00 00 00 00");
}

// Modbus RTU requests as they go on the line, CRC low byte first (from the Modbus
// over Serial Line guide's worked example, 11 03 00 6B 00 03 -> 76 87, and the
// read-holding-registers requests every Modbus tool sends): typed in HEX with the tail
// " [CRC16_MODBUS(0..n)]" they give the whole frame.
TEST(ComposePacket, ModbusRtuRequestsWithTheirCrc) {
    const std::vector<std::string> frames = {
        "01 03 00 00 00 0A C5 CD", "11 03 00 6B 00 03 76 87", "01 03 00 00 00 01 84 0A",
        "01 06 00 01 00 03 98 0B", "01 04 00 00 00 0A 70 0D",
    };
    for (const std::string& frame : frames) {
        const std::string request = frame.substr(0, frame.size() - 6);
        const std::string tail = ConvAddStr(" [CRC16_MODBUS(0..n)]", request, DataMode::HEX);
        EXPECT_EQ(tail, frame.substr(frame.size() - 6)) << frame;
        const Composition composed = ComposePacket(request, tail, DataMode::HEX);
        EXPECT_EQ(Hex(composed.packet), frame);
        EXPECT_EQ(composed.body, frame);
    }
}

// Modbus ASCII frames: the LRC over the bytes the digit pairs write, ":" left out, as
// the guide's example ":1103006B00037E" and the one-register read ":010300000001FB".
TEST(ComposePacket, ModbusAsciiFramesWithTheirLrc) {
    const std::vector<std::string> frames = {":1103006B00037E", ":010300000001FB",
                                             ":010600010003F5"};
    for (const std::string& frame : frames) {
        const std::string request = frame.substr(0, frame.size() - 2);
        const Composition composed = ComposePacket(
            request, ConvAddStr("[LRC_8(1..n)]$0D$0A", request, DataMode::ASCII), DataMode::ASCII);
        EXPECT_EQ(composed.packet, frame + "\r\n");
    }
    // The same request in HEX mode: the LRC over the bytes themselves.
    EXPECT_EQ(ConvAddStr(" [LRC_8(0..n)]", "11 03 00 6B 00 03", DataMode::HEX), " 7E");
}

// How a wider checksum's digits go into the tail in each mode.
TEST(ConvAddStr, WiderChecksumsStayInStepWithTheirMode) {
    struct Row {
        const char* name;
        std::string tail;
        DataMode mode;
        std::string expanded;
        std::string packetTail;  // the bytes after the command's
    };
    // The command "123456789": CRC-16/MODBUS 4B37, CRC-32 CBF43926.
    const std::vector<Row> rows = {
        {"ASCII digits follow one another", "*[CRC16_MODBUS(0..n)]$0D", DataMode::ASCII, "*374B$0D",
         "2A 33 37 34 42 0D"},
        {"ASCII after a $ every byte is raw", "$[CRC16_MODBUS(0..n)]", DataMode::ASCII, "$37$4B",
         "37 4B"},
        {"ASCII raw CRC-32", "$[CRC32(0..n)]$0D", DataMode::ASCII, "$26$39$F4$CB$0D",
         "26 39 F4 CB 0D"},
        {"ASCII high byte first", "$[CRC16_CCITT_F(0..n)]", DataMode::ASCII, "$29$B1", "29 B1"},
        {"the same template twice", "[CRC32(0..n)]-[CRC32(0..n)]", DataMode::ASCII,
         "2639F4CB-2639F4CB", "32 36 33 39 46 34 43 42 2D 32 36 33 39 46 34 43 42"},
        {"beside an eight-bit sum", "$[SUM_8(0..n)]$[CRC16_MODBUS(0..n)]", DataMode::ASCII,
         "$DD$37$4B", "DD 37 4B"},
    };
    for (const Row& row : rows) {
        const std::string expanded = ConvAddStr(row.tail, "123456789", row.mode);
        EXPECT_EQ(expanded, row.expanded) << row.name;
        const std::string packet = ComposePacket("123456789", expanded, row.mode).packet;
        EXPECT_EQ(Hex(packet.substr(9)), row.packetTail) << row.name;
    }
    // HEX: blanks between the pairs, so the bytes after them stay in step.
    const std::string hexTail =
        ConvAddStr(" [CRC32(0..n)] 0D", "31 32 33 34 35 36 37 38 39", DataMode::HEX);
    EXPECT_EQ(hexTail, " 26 39 F4 CB 0D");
    EXPECT_EQ(Hex(ComposePacket("31 32 33 34 35 36 37 38 39", hexTail, DataMode::HEX).packet),
              "31 32 33 34 35 36 37 38 39 26 39 F4 CB 0D");
}

// Bytes of 0x80 and above count as the unsigned values they are: the bytes 80..FF in
// order, and seven FF bytes then 80 (values of another implementation of each CRC).
TEST(ChecksumValue, BytesOfTheUpperHalf) {
    std::string upper;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        upper += static_cast<char>(byte);
    }
    const std::string ffs = std::string(7, '\xFF') + '\x80';
    struct Row {
        const char* name;
        int position;
        const std::string& data;
        uint32_t value;
    };
    const Row rows[] = {
        {"CRC-16/MODBUS of 80..FF", 9, upper, 0xFC65},
        {"CRC-16/CCITT-FALSE of 80..FF", 12, upper, 0xA3E2},
        {"CRC-32 of 80..FF", 15, upper, 0x4649F09D},
        {"CRC-16/MODBUS of FF*7 80", 9, ffs, 0x6F40},
        {"CRC-16/CCITT-FALSE of FF*7 80", 12, ffs, 0x18A7},
        {"CRC-32 of FF*7 80", 15, ffs, 0xE1FEB3B1},
        {"SUM_8 of FF*7 80", 0, ffs, 0x79},
        {"XOR_8 of FF*7 80", 3, ffs, 0x7F},
        {"FF - SUM_8 of FF*7 80", 6, ffs, 0x86},
        {"LRC_8 of FF*7 80", 18, ffs, 0x87},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ChecksumValue(row.position, row.data), row.value) << row.name;
    }
}

TEST(CalcCsum, GivesOnlyOneByteValues) {
    EXPECT_EQ(CalcCsum("[CRC16_MODBUS(0..n)]", "123456789"), std::nullopt);
    EXPECT_EQ(CalcCsum("[CRC32(0..n)]", "123456789"), std::nullopt);
    EXPECT_EQ(CalcCsum("[LRC_8(0..n)]", Bytes("11 03 00 6B 00 03")), 0x7E);
    EXPECT_EQ(FindChecksumTemplate("[crc32(0..n)]"), std::nullopt);
    EXPECT_EQ(FindChecksumTemplate("[CRC32(1..n)]"), 16);
}

}  // namespace
