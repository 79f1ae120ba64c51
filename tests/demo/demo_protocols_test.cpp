// The demo device's answers, checked byte for byte; the NMEA checksums and the Modbus
// requests come from the program's own tail encoder and hexadecimal mode.
#include <gtest/gtest.h>

#include "demo/demo_options.h"
#include "demo/demo_protocols.h"
#include "tx/command_encoding.h"

namespace {

// The packet the program sends for a command with a tail.
std::string Packet(const std::string& command, const std::string& tail, DataMode mode) {
    // The tail is converted before the packet is composed, and the conversion is given the command
    // as well: a template in the tail such as [XOR_8 (1..n)] takes its checksum over the command's
    // bytes.
    return ComposePacket(command, ConvAddStr(tail, command, mode), mode).packet;
}

// Turns typed text such as "01 03" into the bytes 0x01 0x03. The empty tail adds nothing, so the
// result holds the typed bytes alone. Requests and expected answers both go through it.
std::string Hex(const std::string& text) {
    return Packet(text, "", DataMode::HEX);
}

// ----- AT commands

struct AtCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> pieces;  // the bytes as they arrive, piece by piece
    std::string answer;               // everything answered
};

class AtCommands : public ::testing::TestWithParam<AtCase> {};

// One responder takes all the pieces of a row, so a command begun in one piece can end in a later
// one. The answers are joined before the comparison; which piece brought which part of the answer
// is not checked.
TEST_P(AtCommands, AnswerAsAModem) {
    AtResponder at;
    std::string answered;
    for (const std::string& piece : GetParam().pieces) {
        answered += at.Take(piece);
    }
    EXPECT_EQ(answered, GetParam().answer);
}

// The rows fix what ends a command and what gets no answer. A carriage return and a line feed each
// end one, yet "AT\r\n" is answered once, because the line feed then ends an empty line and empty
// or blank lines stay unanswered. "AT" without an end waits. Case and outer blanks do not matter.
const AtCase kAtCases[] = {
    {"At", {"AT\r"}, "\r\nOK\r\n"},
    {"LowerCase", {"at\r"}, "\r\nOK\r\n"},
    {"Info", {"ATI\r"}, "\r\nQuillon demo device\r\n\r\nOK\r\n"},
    {"FirmwareVersion", {"AT+GMR\r"}, "\r\n1.09\r\n\r\nOK\r\n"},
    {"BlanksAround", {" at+gmr \r"}, "\r\n1.09\r\n\r\nOK\r\n"},
    {"UnknownCommand", {"AT+CSQ\r"}, "\r\nERROR\r\n"},
    {"NoAtPrefix", {"HELLO\r"}, "\r\nERROR\r\n"},
    {"CrLfAnswersOnce", {"AT\r\n"}, "\r\nOK\r\n"},
    {"LineFeedAlone", {"AT\n"}, "\r\nOK\r\n"},
    {"EmptyLinesUnanswered", {"\r\r \r"}, ""},
    {"UnfinishedWaits", {"AT"}, ""},
    {"SplitCommand", {"A", "T", "I\r"}, "\r\nQuillon demo device\r\n\r\nOK\r\n"},
    {"TwoInOnePacket", {"AT\rAT+X\r"}, "\r\nOK\r\n\r\nERROR\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Demo, AtCommands, ::testing::ValuesIn(kAtCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- NMEA

TEST(Nmea, ChecksumOfAPublishedSentence) {
    // The body is passed without "$", "*" and the line end, which the function adds. The checksum
    // is the XOR of the characters between "$" and "*", here 0x47, written as two hexadecimal
    // digits.
    EXPECT_EQ(NmeaSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
              "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
}

TEST(Nmea, EverySentenceOfASetIsWhatTheChecksumTailMakes) {
    // The fields are year, month, day, hour, minute, second: these values have to show up as
    // 093005 for the time and 150324 for the date.
    const std::string set = NmeaSentenceSet({2024, 3, 15, 9, 30, 5});
    size_t sentences = 0;
    // Walks the set line by line; the header only counts, and the last statement of the body moves
    // on.
    for (size_t start = 0; start < set.size(); ++sentences) {
        const size_t end = set.find("\r\n", start);
        // Has to stop the test: without a line end, end + 2 would wrap round to 1 and the loop
        // would start over inside the first sentence.
        ASSERT_NE(end, std::string::npos);
        // The two extra characters keep the line end in the line, since the tail below produces it
        // too.
        const std::string line = set.substr(start, end + 2 - start);
        const size_t star = line.find('*');
        ASSERT_NE(star, std::string::npos) << line;
        // The program sends the part before "*" with the tail *[XOR_8 (1..n)]$0D$0A.
        EXPECT_EQ(Packet(line.substr(0, star), "*[XOR_8 (1..n)]$0D$0A", DataMode::ASCII), line);
        start = end + 2;
    }
    EXPECT_EQ(sentences, 3u);
    EXPECT_NE(set.find("$GPGGA,093005.00,"), std::string::npos) << set;
    EXPECT_NE(set.find("$GPRMC,093005.00,A,"), std::string::npos) << set;
    EXPECT_NE(set.find(",150324,"), std::string::npos) << set;  // the date in RMC
    EXPECT_NE(set.find("$GPGSA,"), std::string::npos) << set;
}

// ----- Modbus RTU

TEST(Modbus, CrcOfPublishedFrames) {
    // The CRC goes out with its low byte first: 0x0A84 is sent as 84 0A.
    EXPECT_EQ(WithModbusCrc(Hex("01 03 00 00 00 01")), Hex("01 03 00 00 00 01 84 0A"));
    EXPECT_EQ(WithModbusCrc(Hex("01 03 00 00 00 0A")), Hex("01 03 00 00 00 0A C5 CD"));
    // An exception frame: function 03 with its high bit set gives 83, followed by the exception
    // code 02.
    EXPECT_EQ(WithModbusCrc(Hex("01 83 02")), Hex("01 83 02 C0 F1"));
}

struct ModbusCase {
    const char* name;
    // The address the device answers to, which need not be the one in the request.
    uint8_t address;
    const char* request;  // as typed in HEX mode
    const char* answer;   // nullptr: a real device stays silent
};

class ModbusAnswers : public ::testing::TestWithParam<ModbusCase> {};

TEST_P(ModbusAnswers, AsARealDevice) {
    const ModbusCase& row = GetParam();
    // An optional keeps silence apart from an answer, so a row can demand that nothing at all is
    // sent.
    const std::optional<std::string> answer = ModbusAnswer(Hex(row.request), row.address);
    // Tested before the answer is encoded, because a std::string must not be built from a null
    // pointer.
    if (row.answer == nullptr) {
        EXPECT_FALSE(answer.has_value());
    } else {
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, Hex(row.answer));
    }
}

// Register n holds 1000 + n: register 0 reads 03 E8 (1000), register 20 reads 03 FC (1020) and
// register 99, the last one, reads 04 4B (1099). The byte after the function is the data length,
// 06 for three registers. Two registers from 99 would reach 100 and bring exception 02; a count of
// 0 or 126 (7E) brings exception 03, and function 06 brings exception 01.
const ModbusCase kModbusCases[] = {
    {"ReadTwoRegisters", 1, "01 03 00 00 00 02 C4 0B", "01 03 04 03 E8 03 E9 BB 3D"},
    {"ReadThreeFrom20", 1, "01 03 00 14 00 03 45 CF", "01 03 06 03 FC 03 FD 03 FE 61 96"},
    {"LastRegister", 1, "01 03 00 63 00 01 74 14", "01 03 02 04 4B FA B3"},
    {"OtherDeviceAddress", 17, "11 03 00 00 00 01 86 9A", "11 03 02 03 E8 79 39"},
    {"IllegalFunction", 1, "01 06 00 01 00 03 98 0B", "01 86 01 83 A0"},
    {"PastTheLastRegister", 1, "01 03 00 63 00 02 34 15", "01 83 02 C0 F1"},
    {"CountZero", 1, "01 03 00 00 00 00 45 CA", "01 83 03 01 31"},
    {"CountAbove125", 1, "01 03 00 00 00 7E C5 EA", "01 83 03 01 31"},
    {"WrongCrcUnanswered", 1, "01 03 00 00 00 02 C4 0C", nullptr},
    {"ForAnotherDevice", 2, "01 03 00 00 00 02 C4 0B", nullptr},
    {"BroadcastUnanswered", 1, "00 03 00 00 00 01 85 DB", nullptr},
    {"TooShort", 1, "01 03 00", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Demo, ModbusAnswers, ::testing::ValuesIn(kModbusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- One device in each mode

TEST(Responder, ModbusAnswersOnlyWhenTheFrameHasEnded) {
    // A request carries no end mark, so the device only collects in Take and answers when
    // FrameEnded reports the silence. FramePending tells the caller that there is such a silence
    // to wait for.
    DemoResponder device(DemoMode::Modbus);
    EXPECT_EQ(device.Take(Hex("01 03 00 00")), "");
    EXPECT_TRUE(device.FramePending());
    EXPECT_EQ(device.Take(Hex("00 02 C4 0B")), "");
    EXPECT_EQ(device.FrameEnded(), Hex("01 03 04 03 E8 03 E9 BB 3D"));
    EXPECT_FALSE(device.FramePending());
    EXPECT_EQ(device.FrameEnded(), "");  // a silence with nothing received
}

TEST(Responder, EachModeTalksItsOwnWay) {
    const NmeaTime time{2024, 3, 15, 9, 30, 5};
    // The length is given because the text starts with a zero byte; without it the string would be
    // empty.
    const std::string binary("\x00\xFF\r\n", 4);
    DemoResponder echo(DemoMode::Echo);
    EXPECT_EQ(echo.Take(binary), binary);
    EXPECT_EQ(echo.Second(time), "");
    DemoResponder gps(DemoMode::Nmea);
    EXPECT_EQ(gps.Take("AT\r"), "");
    EXPECT_EQ(gps.Second(time), NmeaSentenceSet(time));
    DemoResponder modem(DemoMode::At);
    EXPECT_EQ(modem.Second(time), "");
    EXPECT_EQ(modem.Take("AT"), "");
    modem.Reset();  // unplugged halfway through a command
    // Had "AT" survived the reset, this would complete "ATI" and bring the device information
    // instead of an error.
    EXPECT_EQ(modem.Take("I\r"), "\r\nERROR\r\n");
}

// ----- The demo program's command line

TEST(DemoOptions, ReadsEveryOptionAndRefusesTheRest) {
    const DemoCommandLine plain = ParseDemoOptions({});
    EXPECT_TRUE(plain.error.empty());
    EXPECT_EQ(plain.options.mode, DemoMode::At);
    EXPECT_EQ(plain.options.linkPath, "/tmp/ttyQuillonDemo");
    EXPECT_EQ(plain.options.modbusAddress, 1);

    // 247 is the highest address accepted; 0 and 248 are refused below.
    const DemoCommandLine full =
        ParseDemoOptions({"--mode", "modbus", "--link", "/tmp/x", "--address", "247"});
    EXPECT_TRUE(full.error.empty()) << full.error;
    EXPECT_EQ(full.options.mode, DemoMode::Modbus);
    EXPECT_EQ(full.options.linkPath, "/tmp/x");
    EXPECT_EQ(full.options.modbusAddress, 247);
    EXPECT_TRUE(ParseDemoOptions({"--help"}).showHelp);

    // Each row is one command line: unknown values, a missing value, an empty link, a stray word.
    // "1x" makes sure that a number is read to its end and not just up to the first letter.
    const std::vector<std::vector<std::string>> refused = {
        {"--mode", "telnet"}, {"--mode"},     {"--address", "0"}, {"--address", "248"},
        {"--address", "1x"},  {"--link", ""}, {"--bogus"},        {"extra"},
    };
    for (const auto& arguments : refused) {
        EXPECT_FALSE(ParseDemoOptions(arguments).error.empty()) << arguments[0];
    }
}

}  // namespace
