#pragma once
// Every text inside Quillon (packets, log entries, file fields) is a byte string in
// Windows-1251. These functions are the only crossing between those bytes and the
// Unicode text of the widgets. The one exception is the device's own text: the user may
// tell the program that the device speaks UTF-8, and then what goes to it and what comes
// from it is UTF-8 (the log view decodes it, the typed commands are encoded in it).
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// The text encoding of the device, as the log view's context menu chooses it.
enum class TextEncoding : uint8_t { Cp1251, Utf8 };

// A character that Windows-1251 cannot hold becomes '?'.
std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);

// The text in the encoding: ToCp1251, or UTF-8, which holds every character.
std::string EncodeText(const QString& text, TextEncoding encoding);
