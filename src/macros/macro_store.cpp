#include "macros/macro_store.h"

#include <cstring>

#include "platform/little_endian.h"
#include "platform/short_str.h"

namespace {

constexpr size_t kCommandsOffset = 152;
constexpr size_t kNamesOffset = 12248;
constexpr size_t kHelpOffset = 14744;
constexpr size_t kHelpPerMacro = 1824;

std::string_view View(const MacroList& list) {
    return {list.bytes.data(), list.bytes.size()};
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

std::string MacroList::ListName() const {
    return ReadShortStr(View(*this), ListNameOffset(), kListNameCapacity);
}

void MacroList::SetListName(std::string_view text) {
    WriteShortStr(bytes.data(), ListNameOffset(), kListNameCapacity, text);
}

std::string MacroList::Command(int macro) const {
    return ReadShortStr(View(*this), CommandOffset(macro), kCommandCapacity);
}

void MacroList::SetCommand(int macro, std::string_view text) {
    WriteShortStr(bytes.data(), CommandOffset(macro), kCommandCapacity, text);
}

std::string MacroList::Name(int macro) const {
    return ReadShortStr(View(*this), NameOffset(macro), kMacroNameCapacity);
}

void MacroList::SetName(int macro, std::string_view text) {
    WriteShortStr(bytes.data(), NameOffset(macro), kMacroNameCapacity, text);
}

std::string MacroList::Help(int macro, int line) const {
    return ReadShortStr(View(*this), HelpOffset(macro, line), kHelpLineCapacity);
}

void MacroList::SetHelp(int macro, int line, std::string_view text) {
    WriteShortStr(bytes.data(), HelpOffset(macro, line), kHelpLineCapacity, text);
}

int32_t MacroList::Marker() const {
    return ReadInt32LE(bytes.data() + kMarkerOffset);
}

void MacroList::SetMarker(int32_t marker) {
    WriteInt32LE(bytes.data() + kMarkerOffset, marker);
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
        std::memcpy(List(n).bytes.data(), fileBytes.data() + start, kMacroListSize);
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
        bytes.append(List(n).bytes.data(), kMacroListSize);
    }
    return bytes;
}
