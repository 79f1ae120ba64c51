#pragma once
// What the demo device answers: the protocols it speaks, as plain functions on bytes.
// An AT command set, NMEA sentences with their checksums, a Modbus RTU responder, and
// an echo. No terminal and no clock here: the demo program feeds the bytes it reads and
// tells the time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DemoMode { At, Nmea, Modbus, Echo };

// "at", "nmea", "modbus", "echo"; nothing for any other text.
std::optional<DemoMode> ParseDemoMode(std::string_view text);
const char* DemoModeName(DemoMode mode);

// ----- AT commands
// Commands end with a carriage return (a line feed alone does too); case does not
// matter, blanks around a command are ignored and an empty line is not answered.
// "AT" answers OK, "ATI" the device's name, "AT+GMR" its firmware version, anything
// else ERROR; every answer is framed by CR LF as a modem frames it.
class AtResponder {
  public:
    // The answers to the complete commands among the bytes; an unfinished command waits
    // for the rest.
    std::string Take(std::string_view bytes);

  private:
    std::string line;
};
// The answer to one command line (without its end).
std::string AtAnswer(std::string_view command);

// ----- NMEA 0183
// The checksum: the exclusive or of the bytes between "$" and "*".
uint8_t NmeaChecksum(std::string_view body);
// "$" body "*" checksum (two uppercase hexadecimal digits) CR LF.
std::string NmeaSentence(std::string_view body);

// The time a sentence set carries (UTC).
struct NmeaTime {
    int year = 2024;  // four digits
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// The sentences of one second: a fix (GGA), the recommended minimum (RMC) and the
// satellites in use (GSA), at a fixed position.
std::string NmeaSentenceSet(const NmeaTime& time);

// ----- Modbus RTU
// The CRC-16 of Modbus (polynomial 0xA001 reflected, start 0xFFFF).
uint16_t ModbusCrc(std::string_view bytes);
// The frame with its CRC appended, low byte first.
std::string WithModbusCrc(std::string frame);

constexpr uint16_t kModbusRegisterCount = 100;
// The value of holding register n (0..99): 1000 + n, so an answer is easy to check.
uint16_t DemoRegister(uint16_t n);

// The answer to one frame for a device at this address, or nothing when a real device
// stays silent: a frame too short or with a wrong CRC, another address, a broadcast.
// Function 03 (read holding registers) answers the registers; any other function the
// exception 01 (illegal function); a start or count beyond the registers exception 02;
// a count of 0 or above 125, or a request of the wrong length, exception 03.
std::optional<std::string> ModbusAnswer(std::string_view frame, uint8_t address);

// ----- One device in one mode
// Takes the bytes the program sends and gives the answers. Modbus frames end with a
// silence on the line, which the caller reports with FrameEnded.
class DemoResponder {
  public:
    explicit DemoResponder(DemoMode mode, uint8_t modbusAddress = 1)
        : mode(mode), modbusAddress(modbusAddress) {}

    DemoMode Mode() const { return mode; }
    // The answer to what arrived; Modbus keeps the bytes until FrameEnded.
    std::string Take(std::string_view bytes);
    // The line has been silent: the bytes kept form a Modbus frame. Its answer, if any.
    std::string FrameEnded();
    // Whether bytes are kept for a frame.
    bool FramePending() const { return !frame.empty(); }
    // What the device sends by itself at the start of a second: the NMEA sentence set
    // in that mode, nothing in the others.
    std::string Second(const NmeaTime& time) const;
    // Forgets half-received commands and frames (the device was unplugged).
    void Reset();

  private:
    DemoMode mode;
    uint8_t modbusAddress;
    AtResponder at;
    std::string frame;
};
