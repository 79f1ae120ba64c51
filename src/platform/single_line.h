#pragma once
// Texts that must stay on one line of a text file of lines. A line feed or a carriage
// return in one would end its line early and start another that the file's reader takes
// for a line of its own; a NUL has no place in a line of text either (nor in a device
// path).
#include <QStringView>
#include <string_view>

// Whether the text holds no line feed, no carriage return and no NUL.
bool IsSingleLine(std::string_view text);
bool IsSingleLine(QStringView text);
