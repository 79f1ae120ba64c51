// The check of received checksums: published NMEA sentences and Modbus frames as they
// come, the same with one byte changed, and packets the check has nothing to say about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps_log.h"
#include "rx/packet_check.h"
#include "tx/command_encoding.h"

namespace {

using namespace std::string_literals;

constexpr CheckVerdict kGood = CheckVerdict::Good;
constexpr CheckVerdict kBad = CheckVerdict::Bad;
constexpr CheckVerdict kNone = CheckVerdict::NotApplicable;

struct CheckRow {
    const char* name;
    PacketCheck check;
    std::string packet;
    CheckVerdict verdict;
    std::string tail = "";  // for the check by the tail's template
    DataMode mode = DataMode::ASCII;
};

TEST(CheckPacket, DecidesGoodBadOrNotApplicable) {
    const PacketCheck nmea = PacketCheck::Nmea;
    const PacketCheck rtu = PacketCheck::ModbusRtu;
    const PacketCheck tail = PacketCheck::Tail;
    const DataMode hex = DataMode::HEX;
    const std::vector<CheckRow> rows = {
        // NMEA 0183, the sentences of the standard's usual examples.
        {"GGA good", nmea, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
         kGood},
        {"RMC good", nmea,
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", kGood},
        {"GLL good without a line end", nmea, "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D", kGood},
        {"lowercase digits", nmea, "$GPGLL,4916.45,N,12311.12,W,225444,A,*1d\n", kGood},
        {"AIS sentence begins with !", nmea, "!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r\n",
         kGood},
        {"one digit changed", nmea,
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.5,M,46.9,M,,*47\r\n", kBad},
        {"wrong sum", nmea, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49\r\n", kBad},
        {"one bad line among good ones", nmea,
         "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D\r\n$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*"
         "49\r\n",
         kBad},
        {"a fragment without its start", nmea, "45.4,M,46.9,M,,*47\r\n", kNone},
        {"a fragment without its checksum", nmea, "$GPGGA,123519,4807.0", kNone},
        {"a checksum cut in half", nmea, "$GPGGA,123519*4", kNone},
        {"no checksum", nmea, "OK\r\n", kNone},
        {"not hexadecimal", nmea, "$GPXXX,1*ZZ\r\n", kNone},
        // Modbus RTU, CRC low byte first.
        {"read request good", rtu, "\x01\x03\x00\x00\x00\x0A\xC5\xCD"s, kGood},
        {"guide's example request good", rtu, "\x11\x03\x00\x6B\x00\x03\x76\x87"s, kGood},
        {"answer good", rtu, "\x01\x03\x02\x00\x0A\x38\x43"s, kGood},
        {"CRC bytes swapped", rtu, "\x01\x03\x00\x00\x00\x0A\xCD\xC5"s, kBad},
        {"a data byte changed", rtu, "\x01\x03\x00\x01\x00\x0A\xC5\xCD"s, kBad},
        {"too short for a frame", rtu, "\x01\x03\x00"s, kNone},
        // The tail's template, where the tail puts it.
        {"NMEA by the tail", tail, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n", kGood,
         "*[XOR_8 (1..n)]$0D$0A"},
        {"NMEA by the tail, wrong", tail, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49\r\n", kBad,
         "*[XOR_8 (1..n)]$0D$0A"},
        {"the tail's line end missing", tail, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", kNone,
         "*[XOR_8 (1..n)]$0D$0A"},
        {"Modbus RTU in HEX by the tail", tail, "\x01\x03\x00\x00\x00\x0A\xC5\xCD"s, kGood,
         " [CRC16_MODBUS(0..n)]", hex},
        {"Modbus RTU in HEX by the tail, wrong", tail, "\x01\x03\x00\x00\x00\x0B\xC5\xCD"s, kBad,
         " [CRC16_MODBUS(0..n)]", hex},
        {"raw CRC-32 then CR in ASCII", tail, "123456789\x26\x39\xF4\xCB\r"s, kGood,
         "$[CRC32(0..n)]$0D"},
        {"CRC-16/CCITT-FALSE as digits", tail, "123456789=29b1\n", kGood,
         "=[CRC16_CCITT_F(0..n)]$0A"},
        {"Modbus ASCII LRC", tail, ":1103006B00037E\r\n", kGood, "[LRC_8(1..n)]$0D$0A"},
        {"Modbus ASCII LRC, wrong", tail, ":1103006B00047E\r\n", kBad, "[LRC_8(1..n)]$0D$0A"},
        {"HEX tail with a byte after", tail, "\x01\x02\x03\x06\x0D"s, kGood, " [SUM_8(0..n)] 0D",
         hex},
        {"a tail without a template", tail, "OK\r\n", kNone, "$0D$0A"},
        {"a tail with two templates", tail, "AB\x83\x03"s, kNone, "$[SUM_8(0..n)]$[XOR_8 (0..n)]"},
        {"the check off", PacketCheck::Off, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49\r\n", kNone},
    };
    for (const CheckRow& row : rows) {
        EXPECT_EQ(CheckPacket(row.check, row.packet, row.tail, row.mode), row.verdict) << row.name;
    }
}

TEST(CheckPacket, TheGpsLogIsGoodWithEitherCheck) {
    for (const std::string& sentence : kGpsSentences) {
        EXPECT_EQ(CheckNmea(sentence), kGood) << sentence;
        EXPECT_EQ(CheckByTail(sentence, "*[XOR_8 (1..n)]$0D$0A", DataMode::ASCII), kGood)
            << sentence;
    }
}

// What a send composes, the check by the same tail finds good, for every template, in
// both modes, over commands of no byte, one byte, fewer bytes than the range skips, and
// bytes of 0x80 and above; one byte the checksum covers changed, it never finds good.
TEST(CheckByTail, FindsGoodWhatTheSendComposesOverEveryTemplate) {
    struct Form {
        DataMode mode;
        const char* before;
        const char* after;
    };
    const Form forms[] = {
        {DataMode::ASCII, "", ""},  {DataMode::ASCII, "*", "$0D$0A"},
        {DataMode::ASCII, "$", ""}, {DataMode::ASCII, "$", "$0D"},
        {DataMode::HEX, " ", ""},   {DataMode::HEX, " ", " 0D 0A"},
    };
    const std::vector<std::string> asciiCommands = {"", "A", "AB", "\x80\xFF\xC0\x7F"s,
                                                    ":0103\xE9"s};
    const std::vector<std::string> hexCommands = {"01", "01 02", "80 FF C0 7F", "FF FF FF FF FF"};
    for (const Form& form : forms) {
        for (const std::string_view name : kChecksumTemplates) {
            const std::string tail = form.before + std::string(name) + form.after;
            for (const std::string& command :
                 form.mode == DataMode::ASCII ? asciiCommands : hexCommands) {
                const std::string packet =
                    ComposePacket(command, ConvAddStr(tail, command, form.mode), form.mode).packet;
                const std::string what = "tail \"" + tail + "\", command \"" + command + "\"";
                EXPECT_EQ(CheckByTail(packet, tail, form.mode), kGood) << what;
                // Every byte the checksum covers, once each; the LRC of an ASCII command
                // reads digits, so its other characters count alike.
                const int position = *FindChecksumTemplate(name);
                if (KindOfTemplate(position) == ChecksumKind::Lrc8 &&
                    form.mode == DataMode::ASCII) {
                    continue;
                }
                const size_t covered = ChecksumData(command, form.mode).size();
                for (size_t at = FirstOfTemplate(position); at < covered; ++at) {
                    std::string changed = packet;
                    changed[at] = static_cast<char>(changed[at] ^ 0x01);
                    EXPECT_NE(CheckByTail(changed, tail, form.mode), kGood)
                        << what << ", byte " << at << " changed";
                }
            }
        }
    }
}

// Packets of no byte, one and two bytes by every check: nothing to say, or bad, never a
// read past their end (the sanitizer build watches).
TEST(CheckPacket, ShortPacketsByEveryCheck) {
    const std::vector<std::string> packets = {"",   "*",  "$",         "\r",       "\n",
                                              "$*", "*0", "\x01\x02"s, "\xFF\xFE"s};
    const std::vector<std::string> tails = {"[CRC32(2..n)]", "$[CRC16_MODBUS(0..n)]$0D",
                                            "[SUM_8(0..n)]", ""};
    for (const std::string& packet : packets) {
        EXPECT_EQ(CheckNmea(packet), kNone) << packet;
        EXPECT_EQ(CheckModbusRtu(packet), kNone) << packet;
        for (const std::string& tail : tails) {
            for (const DataMode mode : {DataMode::ASCII, DataMode::HEX}) {
                EXPECT_NE(CheckByTail(packet, tail, mode), kGood) << packet << " by " << tail;
            }
        }
    }
}

// NMEA as devices write it: hexadecimal of either case, no "*", a "*" at the very end,
// an empty sentence.
TEST(CheckNmea, OddSentences) {
    const std::vector<CheckRow> rows = {
        {"lowercase digits", PacketCheck::Nmea, "$GPTXT,8*5b\r\n", kGood},
        {"uppercase digits", PacketCheck::Nmea, "$GPTXT,8*5B\r\n", kGood},
        {"lowercase digits, wrong", PacketCheck::Nmea, "$GPTXT,8*5a\r\n", kBad},
        {"no star", PacketCheck::Nmea, "$GPTXT,01,01,02,hello\r\n", kNone},
        {"a star at the very end", PacketCheck::Nmea, "$GPTXT,01*", kNone},
        {"a star before the line end", PacketCheck::Nmea, "$GPTXT,01*\r\n", kNone},
        {"an empty sentence", PacketCheck::Nmea, "$*00\r\n", kGood},
        {"a lone star line among good ones", PacketCheck::Nmea,
         "*\r\n$GPGLL,4916.45,N,12311.12,W,225444,A,*1d\r\n", kGood},
    };
    for (const CheckRow& row : rows) {
        EXPECT_EQ(CheckPacket(row.check, row.packet, row.tail, row.mode), row.verdict) << row.name;
    }
}

}  // namespace
