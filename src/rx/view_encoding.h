#pragma once
// How the log view reads the bytes of its lines in the device's text encoding, and how a
// UTF-8 character that a packet boundary cut in two is shown whole. The bytes themselves
// never change: the entries, the filter and the log file keep them exactly as received,
// so switching the encoding shows the same bytes anew and the file stays a faithful
// record of the line.
//
// Received packets end wherever the line pauses (TimeRX) or at 1500 bytes, so a multi-byte
// character may end one entry and begin the next. The view shows it whole at the end of
// the first entry's last line and leaves its continuation bytes out at the start of the
// next entry (after that entry's time stamp): the reader sees the character where it
// began, and nothing twice. Holding the bytes back in the receive pipeline instead would
// delay a packet's last character until the next packet came, or for ever if none did,
// and the file and the filter would see other entries than the line gave. The view puts
// a character together only where the bytes prove it: the first entry ends in data (no
// line end after the cut), the next entry in the view opens with exactly the bytes the
// character lacks, and neither is a sent entry by its time stamp. Anything else (an entry
// between them filtered out, the view emptied in between, a character cut twice) leaves
// the lone bytes as they are, and they show as U+FFFD each.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/cfg_extra_keys.h"
#include "platform/text_codec.h"

// The character the view shows for a byte of a Windows-1251 line (never CR LF, which
// breaks it): its control picture below 32 and for DEL, its Windows-1251 character above.
char16_t ViewCharacter(unsigned char byte);

// The characters the view shows for the bytes of one line (no CR LF pair in them),
// written to out, which has room for one a byte: no byte gives more. Returns how many
// were written. Windows-1251: one character a byte, from the view's table
// (ViewCharacter). UTF-8: a byte below 0x80 as in Windows-1251 (control pictures below 32
// and for DEL); every well-formed sequence its character, two UTF-16 units beyond
// U+FFFF; every other byte U+FFFD, one a byte, so that nothing is hidden.
size_t DecodeShown(std::string_view bytes, TextEncoding encoding, char16_t* out);

// Appends those characters to a QString or a std::u16string.
template <typename Text>
void AppendShownCharacters(Text& out, std::string_view bytes, TextEncoding encoding) {
    const auto start = static_cast<size_t>(out.size());
    out.resize(static_cast<decltype(out.size())>(start + bytes.size()));
    const size_t written =
        DecodeShown(bytes, encoding, reinterpret_cast<char16_t*>(out.data()) + start);
    out.resize(static_cast<decltype(out.size())>(start + written));
}

// Whether the next entry may hold the rest of a character cut at the end of this one:
// what it shows runs to its end (the NUL that closes a received entry aside) with no line
// end after it, and it is no sent entry by its time stamp. Without time stamps the two
// directions look alike, and every such entry counts.
bool EntryMayContinue(std::string_view entry);

// A UTF-8 character cut between the last line of one entry and the first line of the next.
struct CutCharacter {
    size_t head = 0;    // its bytes at the end of the first line; 0: nothing to put together
    size_t restAt = 0;  // where its rest begins in the next line: after a received time stamp
    size_t rest = 0;    // the bytes of its rest there
};
// The character cut at the end of line whose rest opens next, if there is one.
CutCharacter FindCutCharacter(std::string_view line, std::string_view next);

// The choice in the settings beside the record, under kCfgExtraEncodingKey: "cp1251" or
// "utf8"; a missing or unknown value reads as Windows-1251, the program's own encoding.
std::map<std::string, std::string> TextEncodingToPairs(TextEncoding encoding);
TextEncoding TextEncodingFromPairs(const std::map<std::string, std::string>& pairs);
