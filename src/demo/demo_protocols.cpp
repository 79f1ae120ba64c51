/*
 * Forms the demo device's answers as plain strings, with no input or output of its own.
 * DemoResponder hands received bytes to the mode's protocol: AT bytes are gathered into lines and
 * answered at a line end, echo returns them at once, and Modbus bytes only collect until the
 * caller reports the silence with FrameEnded. NMEA ignores input and speaks when the caller
 * reports a second. Partial input is kept between calls until it is completed or Reset drops it.
 */
#include "demo/demo_protocols.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::array<std::pair<DemoMode, const char*>, 4> kModeNames = {{
    {DemoMode::At, "at"},
    {DemoMode::Nmea, "nmea"},
    {DemoMode::Modbus, "modbus"},
    {DemoMode::Echo, "echo"},
}};

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Format(const char* format, auto... values) {
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, static_cast<size_t>(length));
}

std::string Framed(std::string_view text) {
    return "\r\n" + std::string(text) + "\r\n";
}

// Modbus exception codes.
constexpr uint8_t kIllegalFunction = 0x01;
constexpr uint8_t kIllegalAddress = 0x02;
constexpr uint8_t kIllegalValue = 0x03;
constexpr uint8_t kReadHoldingRegisters = 0x03;
// 125 registers make 250 data bytes, so the answer's one-byte count cannot overflow.
constexpr uint16_t kMaxRegistersPerRead = 125;

uint8_t Byte(std::string_view bytes, size_t i) {
    return static_cast<uint8_t>(bytes[i]);
}
// The high byte comes first: 01 2C is 300. The caller must have checked that byte i + 1 exists.
uint16_t Word(std::string_view bytes, size_t i) {
    return static_cast<uint16_t>(Byte(bytes, i) << 8 | Byte(bytes, i + 1));
}

// The high bit of the function marks a refusal: 03 comes back as 83, followed by the code.
std::string Exception(uint8_t address, uint8_t function, uint8_t code) {
    return WithModbusCrc(
        {static_cast<char>(address), static_cast<char>(function | 0x80), static_cast<char>(code)});
}

}  // namespace

std::optional<DemoMode> ParseDemoMode(std::string_view text) {
    for (const auto& [mode, name] : kModeNames) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

const char* DemoModeName(DemoMode mode) {
    for (const auto& [each, name] : kModeNames) {
        if (each == mode) {
            return name;
        }
    }
    return "?";
}

// ----- AT commands

std::string AtAnswer(std::string_view command) {
    const std::string upper = Upper(Trimmed(command));
    if (upper == "AT") {
        return Framed("OK");
    }
    if (upper == "ATI") {
        return Framed("Quillon demo device") + Framed("OK");
    }
    if (upper == "AT+GMR") {
        return Framed(QUILLON_VERSION) + Framed("OK");
    }
    return Framed("ERROR");
}

std::string AtResponder::Take(std::string_view bytes) {
    std::string answers;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // Either character ends a line, so AT with CR and LF ends two; the second is empty and is
        // skipped, where AtAnswer would say ERROR.
        if (!Trimmed(line).empty()) {
            answers += AtAnswer(line);
        }
        line.clear();
    }
    return answers;
}

// ----- NMEA 0183

uint8_t NmeaChecksum(std::string_view body) {
    // XOR of the characters between $ and *, both left out: "AB" gives 0x41 ^ 0x42 = 0x03, so the
    // sentence is "$AB*03".
    uint8_t sum = 0;
    for (const char c : body) {
        sum ^= static_cast<uint8_t>(c);
    }
    return sum;
}

std::string NmeaSentence(std::string_view body) {
    return '$' + std::string(body) + Format("*%02X\r\n", NmeaChecksum(body));
}

std::string NmeaSentenceSet(const NmeaTime& t) {
    // Only the time and date change; the position and satellites are fixed. 9:05:07 becomes
    // 090507.00, and the year keeps its last two digits.
    const std::string time = Format("%02d%02d%02d.00", t.hour, t.minute, t.second);
    const std::string date = Format("%02d%02d%02d", t.day, t.month, t.year % 100);
    return NmeaSentence("GPGGA," + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
           NmeaSentence("GPRMC," + time + ",A,4807.038,N,01131.000,E,000.0,084.4," + date +
                        ",003.1,W") +
           NmeaSentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
}

// ----- Modbus RTU

uint16_t ModbusCrc(std::string_view bytes) {
    // Works from the low bit up, so the polynomial 0x8005 appears bit-reversed as 0xA001. The
    // usual check text 123456789 gives 0x4B37.
    uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>(crc >> 1 ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

std::string WithModbusCrc(std::string frame) {
    const uint16_t crc = ModbusCrc(frame);
    // Low byte first, unlike the register values: 0x4B37 is sent as 37 4B.
    frame += static_cast<char>(crc & 0xFF);
    frame += static_cast<char>(crc >> 8);
    return frame;
}

uint16_t DemoRegister(uint16_t n) {
    return static_cast<uint16_t>(1000 + n);
}

std::optional<std::string> ModbusAnswer(std::string_view frame, uint8_t address) {
    // Address, function and the CRC at the least.
    if (frame.size() < 4) {
        return std::nullopt;
    }
    const std::string_view content = frame.substr(0, frame.size() - 2);
    // Comparing whole frames checks both CRC bytes and their order. A damaged frame gets silence,
    // as does one for another address or the broadcast 0; the exceptions below are only for intact
    // requests to this device.
    if (WithModbusCrc(std::string(content)) != frame) {
        return std::nullopt;
    }
    if (Byte(frame, 0) != address || address == 0) {
        return std::nullopt;
    }
    const uint8_t function = Byte(frame, 1);
    if (function != kReadHoldingRegisters) {
        return Exception(address, function, kIllegalFunction);
    }
    if (content.size() != 6) {
        return Exception(address, function, kIllegalValue);
    }
    const uint16_t start = Word(content, 2);
    const uint16_t count = Word(content, 4);
    if (count == 0 || count > kMaxRegistersPerRead) {
        return Exception(address, function, kIllegalValue);
    }
    // The sum is an int, so a start of 65535 does not wrap round to a valid address.
    if (start + count > kModbusRegisterCount) {
        return Exception(address, function, kIllegalAddress);
    }
    // Two registers from 10 for device 1: 01 03 04, then 1010 and 1011 as 03 F2 03 F3, then the
    // CRC.
    std::string answer{static_cast<char>(address), static_cast<char>(function),
                       static_cast<char>(count * 2)};
    for (uint16_t n = start; n < start + count; ++n) {
        const uint16_t value = DemoRegister(n);
        answer += static_cast<char>(value >> 8);
        answer += static_cast<char>(value & 0xFF);
    }
    return WithModbusCrc(std::move(answer));
}

// ----- One device in one mode

std::string DemoResponder::Take(std::string_view bytes) {
    switch (mode) {
        case DemoMode::At:
            return at.Take(bytes);
        case DemoMode::Modbus:
            frame.append(bytes);
            return {};
        case DemoMode::Echo:
            return std::string(bytes);
        case DemoMode::Nmea:
            break;  // a receiver that only talks
    }
    return {};
}

std::string DemoResponder::FrameEnded() {
    // A moved-from string has no promised content, so the clear is what makes the next frame start
    // empty.
    const std::string received = std::move(frame);
    frame.clear();
    if (mode != DemoMode::Modbus) {
        return {};
    }
    // No answer becomes an empty string, for which the port's Write sends nothing.
    return ModbusAnswer(received, modbusAddress).value_or(std::string());
}

std::string DemoResponder::Second(const NmeaTime& time) const {
    return mode == DemoMode::Nmea ? NmeaSentenceSet(time) : std::string();
}

void DemoResponder::Reset() {
    at = AtResponder();
    frame.clear();
}
