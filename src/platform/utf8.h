#pragma once
// Well-formed UTF-8 as Unicode's table defines it: no overlong forms, no surrogates,
// nothing beyond U+10FFFF. For text that may hold any bytes (a device's, a path's).
#include <cstddef>
#include <string_view>

// One well-formed UTF-8 character: its code point and its length in bytes; length 0 when
// no well-formed character starts at that place.
struct Utf8Character {
    char32_t code = 0;
    size_t length = 0;
};

// The length of the sequence a lead byte starts, 2 to 4; 0 for an ASCII byte and for a
// byte that leads none.
size_t Utf8SequenceLength(unsigned char lead);
bool IsUtf8Continuation(unsigned char b);
// How many bytes from at fit the sequence that the byte there leads: the lead and the
// continuation bytes its rule allows, at most its length; 0 for a byte that leads none.
size_t FittingUtf8Bytes(std::string_view bytes, size_t at);
// The character at that place (at < bytes.size()).
Utf8Character DecodeUtf8At(std::string_view bytes, size_t at);
