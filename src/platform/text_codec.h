#pragma once
// Every text inside Quillon (packets, log entries, file fields) is a byte string in
// Windows-1251. These two functions are the only crossing between those bytes and the
// Unicode text of the widgets.
#include <QString>
#include <string>
#include <string_view>

// A character that Windows-1251 cannot hold becomes '?'.
std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);
