#pragma once
// How received bytes become the body of a log entry, and how an entry becomes the text
// the log view shows.
#include <QString>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "platform/text_codec.h"

// ASCII: every line end of the device becomes one CR LF: a CR, a CR LF pair and an LF
// that does not follow a CR each give one, so devices that end lines with CR, CR LF or
// LF alone all show their lines. NUL becomes "<NULL>", every other byte stays as it is.
// An LF that opens the packet gives nothing: the entry starts on a line of its own
// anyway, and such an LF is most often the second half of a CR LF whose CR ended the
// previous packet (packets split wherever the line pauses). A packet of LF bytes only
// renders to nothing: it carries no line. HEX: every byte becomes two uppercase
// hexadecimal digits and a blank.
std::string RenderRxPacket(std::string_view bytes, DataMode mode);
// The same rendering appended to out, for a caller that reuses its buffer; false, with
// nothing appended, for a packet that renders to nothing.
bool AppendRxPacket(std::string& out, std::string_view bytes, DataMode mode);

// Appends the text the view shows for one entry: the entry up to its first NUL, each
// CR LF pair a line break ('\n'), every other byte below 32 (and DEL) its control
// picture (U+2400 + code), so binary data stays visible and never breaks a line, and the
// rest decoded in the encoding (view_encoding.h). A CR, LF or CR LF that ends the shown
// text is the line's own end: it ends the line and is not drawn. Nothing of it is ever
// read as markup.
void AppendViewText(QString& out, std::string_view entry,
                    TextEncoding encoding = TextEncoding::Cp1251);
QString ViewText(std::string_view entry, TextEncoding encoding = TextEncoding::Cp1251);

// The part of an entry the view shows: up to its first NUL, without the line end that
// ends it. Its CR LF pairs are the view's line breaks.
std::string_view ShownPart(std::string_view entry);
