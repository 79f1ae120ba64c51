/*
 * Turns values into the record's bytes and back at offsets the caller supplies. The bytes carry no
 * type, so each offset must go with the accessor that fits its field.
 */
#include "app/settings_record.h"

#include <charconv>

#include "platform/little_endian.h"
#include "platform/short_str.h"

namespace so = settings_offset;

std::string SettingsRecord::PortName() const {
    std::string name = ReadShortStr(View(), so::kPortName, kPortNameCapacity);
    const size_t nul = name.find('\0');
    if (nul != std::string::npos) {
        name.resize(nul);
    }
    return name;
}

void SettingsRecord::SetPortName(std::string_view name) {
    WriteShortStr(bytes.data(), so::kPortName, kPortNameCapacity, name);
    // With "COM12" the length byte at 0 holds 5 and this zero replaces the "2" at byte 5, so
    // PortName returns "COM1".
    bytes[so::kPortName + kPortNameCapacity] = 0;
}

int SettingsRecord::ItemIndex(size_t offset) const {
    const uint8_t stored = Byte(offset);
    return stored == 255 ? -1 : stored;
}

void SettingsRecord::SetItemIndex(size_t offset, int index) {
    // The mask turns -1 into 255, which ItemIndex maps back to -1; 256 would wrap to 0.
    SetByte(offset, static_cast<uint8_t>(index & 0xFF));
}

int32_t SettingsRecord::Int32(size_t offset) const {
    return ReadInt32LE(bytes.data() + offset);
}

void SettingsRecord::SetInt32(size_t offset, int32_t value) {
    WriteInt32LE(bytes.data() + offset, value);
}

std::string SettingsRecord::Text(size_t offset) const {
    return ReadShortStr(View(), offset, kSettingsTextCapacity);
}

void SettingsRecord::SetText(size_t offset, std::string_view text) {
    WriteShortStr(bytes.data(), offset, kSettingsTextCapacity, text);
}

int32_t StoredPeriod(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters count as failure: "12ms" parses as 12 but stops early and gives 1000, as
    // does a number beyond 32 bits; "-5" comes back as -5.
    if (text.empty() || error != std::errc() || stop != end) {
        return 1000;
    }
    return value;
}

SettingsRecord DesignSettings(uint32_t backColour, uint32_t textColour, int32_t fontSize) {
    // The bytes start zeroed, so fields not set below mean empty texts, flags off and a timeout of
    // 0.
    SettingsRecord record;
    record.SetItemIndex(so::kBaudIndex, 0);      // "1200"
    record.SetItemIndex(so::kDataBitsIndex, 3);  // "8"
    record.SetItemIndex(so::kStopBitsIndex, 0);  // "1"
    record.SetInt32(so::kFontSize, fontSize);
    record.SetUInt32(so::kBackColor, backColour);
    record.SetUInt32(so::kTextColor, textColour);
    record.SetByte(so::kDataMode, kStoredAscii);
    record.SetByte(so::kSendMode, kStoredManual);
    record.SetInt32(so::kPeriodMs, 1000);
    record.SetText(so::kTail, "$0D");
    record.SetByte(so::kShowNames, 1);
    return record;
}
