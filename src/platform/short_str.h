#pragma once
// Counted string fields of fixed capacity, as the program's binary files hold their
// texts: one length byte, then `capacity` character bytes of which the first `length`
// are the text. The bytes after the text are never read and never changed.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// The text of the field at offset. A length byte above the capacity (a damaged file)
// reads as the whole capacity, never past the field.
inline std::string ReadShortStr(std::string_view bytes, size_t offset, size_t capacity) {
    const auto length = std::min<size_t>(static_cast<unsigned char>(bytes[offset]), capacity);
    return std::string(bytes.substr(offset + 1, length));
}

// Stores the text in the field at offset, cut to the capacity; the bytes after it keep
// what they held.
inline void WriteShortStr(char* bytes, size_t offset, size_t capacity, std::string_view text) {
    const size_t length = std::min(text.size(), capacity);
    bytes[offset] = static_cast<char>(length);
    std::copy_n(text.data(), length, bytes + offset + 1);
}
