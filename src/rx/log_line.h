#pragma once
// Log entries: how an entry's text is composed. An entry is a string of Windows-1251
// bytes; a received entry ends in a NUL that marks the end of what the view shows.
#include <QTime>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "platform/log_direction.h"

// The 20-character time stamp: " [ hh:mm:ss:zzz > ] " for a sent entry, with "<" for a
// received one.
std::string TimeStampPrefix(LogDirection direction, const QTime& time);
// The same prefix appended to out.
void AppendTimeStamp(std::string& out, LogDirection direction, const QTime& time);

// The entry for a body: the body, preceded by the time stamp when withTime is set.
std::string ComposeLogLine(LogDirection direction, std::string_view body, bool withTime,
                           const QTime& time);

// Ends a received entry with the NUL that ends what the view shows. The character that
// closes the entry's last line (the LF of its final CR LF in ASCII, the blank after the
// last pair in HEX) becomes the NUL; an entry that ends in data gets the NUL after it,
// so no received byte is lost to the view, the filter or the file.
void EndReceivedEntry(std::string& entry, DataMode mode);

// The log filter: an empty filter lets everything through, any other must occur in the
// entry as it stands (case-sensitive, time stamp included).
bool PassesFilter(std::string_view entry, std::string_view filter);
