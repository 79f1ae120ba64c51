#pragma once
// How received bytes become the body of a log entry, and how an entry becomes the text
// the log view shows.
#include <QString>
#include <string>
#include <string_view>

#include "platform/data_mode.h"

// ASCII: CR becomes CR LF, LF is dropped, NUL becomes "<NULL>", every other byte stays
// as it is. HEX: every byte becomes two uppercase hexadecimal digits and a blank.
std::string RenderRxPacket(std::string_view bytes, DataMode mode);

// Appends the text the view shows for one entry: the entry up to its first NUL, each
// CR LF pair a line break ('\n'), every other byte below 32 as its control picture
// (U+2400 + code) so binary data stays visible and never breaks a line, and the rest
// decoded from Windows-1251. Nothing of it is ever read as markup.
void AppendViewText(QString& out, std::string_view entry);
QString ViewText(std::string_view entry);
