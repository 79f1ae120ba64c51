#include "macros/macro_store.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"
#include "platform/short_str.h"

namespace {

constexpr size_t kCommandsOffset = 152;
constexpr size_t kNamesOffset = 12248;
constexpr size_t kHelpOffset = 14744;
constexpr size_t kHelpPerMacro = 1824;

constexpr size_t kPageSize = MacroList::kPageSize;

// The length of page p within the record (the last page is shorter).
size_t PageLength(size_t p) {
    return std::min(kPageSize, kMacroListSize - p * kPageSize);
}

bool AllZero(const char* bytes, size_t length) {
    return std::all_of(bytes, bytes + length, [](char byte) { return byte == 0; });
}

}  // namespace

size_t ListNameOffset() {
    return 0;
}

size_t CommandOffset(int macro) {
    return kCommandsOffset + static_cast<size_t>(macro - 1) * (kCommandCapacity + 1);
}

size_t NameOffset(int macro) {
    return kNamesOffset + static_cast<size_t>(macro - 1) * (kMacroNameCapacity + 1);
}

size_t HelpOffset(int macro, int line) {
    return kHelpOffset + static_cast<size_t>(macro - 1) * kHelpPerMacro +
           static_cast<size_t>(line - 1) * (kHelpLineCapacity + 1);
}

MacroList::MacroList(const MacroList& other) {
    *this = other;
}

MacroList& MacroList::operator=(const MacroList& other) {
    if (this == &other) {
        return *this;
    }
    for (size_t p = 0; p < kPageCount; ++p) {
        if (!other.pages[p]) {
            pages[p].reset();
            continue;
        }
        if (!pages[p]) {
            pages[p] = std::make_unique<char[]>(kPageSize);
        }
        std::memcpy(pages[p].get(), other.pages[p].get(), kPageSize);
    }
    return *this;
}

bool operator==(const MacroList& a, const MacroList& b) {
    for (size_t p = 0; p < MacroList::kPageCount; ++p) {
        const char* left = a.pages[p].get();
        const char* right = b.pages[p].get();
        const size_t length = PageLength(p);
        if (left && right) {
            if (std::memcmp(left, right, length) != 0) {
                return false;
            }
        } else if (left || right) {
            // One side's page is absent, so it reads as zeros.
            if (!AllZero(left ? left : right, length)) {
                return false;
            }
        }
    }
    return true;
}

std::string MacroList::Bytes() const {
    std::string bytes;
    bytes.reserve(kMacroListSize);
    AppendBytesTo(bytes);
    return bytes;
}

void MacroList::AppendBytesTo(std::string& out) const {
    for (size_t p = 0; p < kPageCount; ++p) {
        if (pages[p]) {
            out.append(pages[p].get(), PageLength(p));
        } else {
            out.append(PageLength(p), '\0');
        }
    }
}

void MacroList::Assign(std::string_view record) {
    for (Page& page : pages) {
        page.reset();
    }
    Write(0, record.substr(0, kMacroListSize));
}

size_t MacroList::PagesHeld() const {
    return static_cast<size_t>(std::count_if(pages.begin(), pages.end(),
                                             [](const Page& page) { return page != nullptr; }));
}

std::string MacroList::Read(size_t offset, size_t length) const {
    std::string bytes(length, '\0');
    for (size_t done = 0; done < length;) {
        const size_t at = offset + done;
        const size_t p = at / kPageSize;
        const size_t within = at % kPageSize;
        const size_t part = std::min(length - done, kPageSize - within);
        if (pages[p]) {
            std::memcpy(bytes.data() + done, pages[p].get() + within, part);
        }
        done += part;
    }
    return bytes;
}

void MacroList::Write(size_t offset, std::string_view data) {
    for (size_t done = 0; done < data.size();) {
        const size_t at = offset + done;
        const size_t p = at / kPageSize;
        const size_t within = at % kPageSize;
        const size_t part = std::min(data.size() - done, kPageSize - within);
        // Zeros written into a page that holds none but zeros change nothing.
        if (pages[p] || !AllZero(data.data() + done, part)) {
            if (!pages[p]) {
                pages[p] = std::make_unique<char[]>(kPageSize);
            }
            std::memcpy(pages[p].get() + within, data.data() + done, part);
        }
        done += part;
    }
}

// A field's text is read and stored on a copy of the field's bytes, with the same
// functions as every other counted field of the program's files.
std::string MacroList::ReadText(size_t offset, size_t capacity) const {
    return ReadShortStr(Read(offset, capacity + 1), 0, capacity);
}

void MacroList::WriteText(size_t offset, size_t capacity, std::string_view text) {
    std::string field = Read(offset, capacity + 1);
    WriteShortStr(field.data(), 0, capacity, text);
    Write(offset, field);
}

std::string MacroList::ListName() const {
    return ReadText(ListNameOffset(), kListNameCapacity);
}

void MacroList::SetListName(std::string_view text) {
    WriteText(ListNameOffset(), kListNameCapacity, text);
}

std::string MacroList::Command(int macro) const {
    return ReadText(CommandOffset(macro), kCommandCapacity);
}

void MacroList::SetCommand(int macro, std::string_view text) {
    WriteText(CommandOffset(macro), kCommandCapacity, text);
}

std::string MacroList::Name(int macro) const {
    return ReadText(NameOffset(macro), kMacroNameCapacity);
}

void MacroList::SetName(int macro, std::string_view text) {
    WriteText(NameOffset(macro), kMacroNameCapacity, text);
}

std::string MacroList::Help(int macro, int line) const {
    return ReadText(HelpOffset(macro, line), kHelpLineCapacity);
}

void MacroList::SetHelp(int macro, int line, std::string_view text) {
    WriteText(HelpOffset(macro, line), kHelpLineCapacity, text);
}

int32_t MacroList::Marker() const {
    return ReadInt32LE(Read(kMarkerOffset, 4).data());
}

void MacroList::SetMarker(int32_t marker) {
    char bytes[4];
    WriteInt32LE(bytes, marker);
    Write(kMarkerOffset, {bytes, sizeof bytes});
}

void MacroList::Clear() {
    SetListName({});
    for (int k = 1; k <= kMacrosPerList; ++k) {
        SetCommand(k, {});
        SetName(k, {});
        for (int j = 1; j <= kHelpLinesPerMacro; ++j) {
            SetHelp(k, j, {});
        }
    }
}

void MacroList::Reset(int number) {
    Clear();
    SetListName("List " + std::to_string(number));
    SetMarker(kMacroListMarker);
}

MacroStore::MacroStore() : lists(std::make_unique<std::array<MacroList, kMacroListCount>>()) {}

MacroFileState MacroStore::Load(std::string_view fileBytes) {
    for (int n = 1; n <= kMacroListCount; ++n) {
        const size_t start = static_cast<size_t>(n - 1) * kMacroListSize;
        if (fileBytes.size() < start + kMacroListSize) {
            return MacroFileState::Damaged;
        }
        List(n).Assign(fileBytes.substr(start, kMacroListSize));
        if (List(n).Marker() != kMacroListMarker) {
            return MacroFileState::Damaged;
        }
    }
    return MacroFileState::Valid;
}

void MacroStore::ResetAll() {
    for (int n = 1; n <= kMacroListCount; ++n) {
        List(n).Reset(n);
    }
}

std::string MacroStore::FileBytes() const {
    std::string bytes;
    bytes.reserve(kMacroFileSize);
    for (int n = 1; n <= kMacroListCount; ++n) {
        List(n).AppendBytesTo(bytes);
    }
    return bytes;
}
