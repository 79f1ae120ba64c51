#pragma once
// A command on its way out, in its two forms: the Windows-1251 text the history records
// (the program's own encoding, the form of its file) and the bytes the device gets before
// the tail, in the device's text encoding. Each source of commands makes both forms its
// own way; the send then works on them alike.
#include <QString>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "platform/text_codec.h"

struct OutgoingCommand {
    std::string recorded;  // for the history: Windows-1251
    std::string bytes;     // for the packet: the device's encoding
};

// A typed text (the command line, the tail) as the device is to get it: encoded from the
// characters, so that a device that speaks UTF-8 gets every one of them and one that
// speaks Windows-1251 gets '?' for what that cannot hold. HEX mode texts are hexadecimal
// digits read at fixed places: they are taken as Windows-1251, whatever the device speaks.
std::string TypedInDeviceEncoding(const QString& text, DataMode mode, TextEncoding encoding);

// A text of the program (Windows-1251, as the history and the macros hold it) in the
// device's encoding: converted for a device that speaks UTF-8, as it is otherwise. HEX
// mode texts stay as they are.
std::string InDeviceEncoding(std::string_view text, DataMode mode, TextEncoding encoding);

// The characters the device's bytes spell in its encoding, for a widget.
QString DeviceText(std::string_view bytes, TextEncoding encoding);

// The command typed in the command line.
OutgoingCommand TypedCommand(const QString& text, DataMode mode, TextEncoding encoding);

// A command the program holds in Windows-1251: a macro of the library.
OutgoingCommand ProgramCommand(std::string_view text, DataMode mode, TextEncoding encoding);

// A line of a command file. A file's bytes are what its author wrote for the device, so
// they go out unchanged in both encodings: converting a UTF-8 file "from Windows-1251"
// would spell each of its non-ASCII bytes as a character of its own. The history gets the
// line read in the device's encoding (DeviceText) in Windows-1251, so that the line called
// back into the command line goes out as the same bytes; in HEX mode, and for a device
// that speaks Windows-1251, the line itself.
OutgoingCommand FileCommand(std::string_view line, DataMode mode, TextEncoding encoding);
