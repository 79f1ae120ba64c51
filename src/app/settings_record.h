#pragma once
// The settings file's one record, "Cfg": 792 bytes, integers little-endian, texts as
// counted strings in Windows-1251. The record is held in its file's byte layout, so the
// padding bytes and the bytes after each text keep what was read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kSettingsRecordSize = 792;
inline constexpr char kSettingsFileName[] = "Cfg";

// Where each field lies in the record.
namespace settings_offset {
constexpr size_t kPortName = 0;  // counted string of 5; the byte at 5 is always 0
constexpr size_t kBaudIndex = 6;
constexpr size_t kDataBitsIndex = 7;
constexpr size_t kStopBitsIndex = 8;
constexpr size_t kAutoConnect = 9;
constexpr size_t kRxTimeoutMs = 12;
constexpr size_t kLogFilter = 16;  // counted string of 250
constexpr size_t kFontSize = 268;
constexpr size_t kBackColor = 272;
constexpr size_t kTextColor = 276;
constexpr size_t kShowTime = 280;
constexpr size_t kDataMode = 281;
constexpr size_t kSendMode = 282;
constexpr size_t kPeriodMs = 284;
constexpr size_t kSendOnConnect = 288;
constexpr size_t kCommandLine = 289;  // counted string of 250
constexpr size_t kTail = 540;         // counted string of 250
constexpr size_t kShowNames = 791;
}  // namespace settings_offset

constexpr size_t kPortNameCapacity = 5;
constexpr size_t kSettingsTextCapacity = 250;

struct SettingsRecord {
    std::array<char, kSettingsRecordSize> bytes{};

    // The port name as the start-up reads it: up to its length byte and ending at the
    // first NUL, so a stored name of five characters comes back as its first four.
    std::string PortName() const;
    // Stores the name cut to five characters; the byte after them becomes 0 (the length
    // byte stays as the cut gives it).
    void SetPortName(std::string_view name);

    // An item index of a combo box: 255 stands for no selection (-1).
    int ItemIndex(size_t offset) const;
    void SetItemIndex(size_t offset, int index);

    uint8_t Byte(size_t offset) const { return static_cast<uint8_t>(bytes[offset]); }
    void SetByte(size_t offset, uint8_t value) { bytes[offset] = static_cast<char>(value); }
    int32_t Int32(size_t offset) const;
    void SetInt32(size_t offset, int32_t value);
    uint32_t UInt32(size_t offset) const { return static_cast<uint32_t>(Int32(offset)); }
    void SetUInt32(size_t offset, uint32_t value) { SetInt32(offset, static_cast<int32_t>(value)); }

    // A counted text of 250 characters (the filter, the command line, the tail).
    std::string Text(size_t offset) const;
    void SetText(size_t offset, std::string_view text);

    std::string_view View() const { return {bytes.data(), bytes.size()}; }
};

// The values of the record in the program's own terms.
enum : uint8_t { kStoredAscii = 1, kStoredHex = 2 };
enum : uint8_t {
    kStoredManual = 1,
    kStoredOnSelection = 2,
    kStoredAfterAnswer = 3,
    kStoredPeriodic = 4
};

// The period stored for the text of PeriodTX: its integer value; 1000 for an empty text
// and for a text that is no number.
int32_t StoredPeriod(std::string_view text);

// The record the first start writes: the window's design values (baud "1200", 8 data
// bits, 1 stop bit, ASCII, manual, period 1000, tail "$0D", the names shown, the fields'
// design colours, font size 8), so a program that never closes normally afterwards
// comes back as it first opened.
SettingsRecord DesignSettings(uint32_t backColour, uint32_t textColour, int32_t fontSize);
