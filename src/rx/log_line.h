#pragma once
// Log entries: how an entry's text is composed. An entry is a
// string of Windows-1251 bytes; a received entry ends in the NUL that replaced its last
// character.
#include <QTime>
#include <string>
#include <string_view>

#include "platform/log_direction.h"

// The 20-character time stamp: " [ hh:mm:ss:zzz > ] " for a sent entry, with "<" for a
// received one.
std::string TimeStampPrefix(LogDirection direction, const QTime& time);

// The entry for a body: the body, preceded by the time stamp when withTime is set.
std::string ComposeLogLine(LogDirection direction, std::string_view body, bool withTime,
                           const QTime& time);

// A received entry never shows its last character: it becomes the NUL that ends what the
// view shows. The entry keeps its length; an empty one stays empty.
void ReplaceLastCharacter(std::string& entry);

// The log filter: an empty filter lets everything through, any other must occur in the
// entry as it stands (case-sensitive, time stamp included).
bool PassesFilter(std::string_view entry, std::string_view filter);
