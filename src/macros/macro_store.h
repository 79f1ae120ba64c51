#pragma once
// The macro library: 100 lists of 48 macros, held for the whole run in the layout of
// the file "CmdConfig" (100 records of 102580 bytes, list 1 first), so a record is read
// and written as one block and bytes the program does not use stay as they were read.
// A record is held in pages of which only those with a byte other than zero take memory:
// most lists of a library are empty, and an empty one costs a few hundred bytes instead
// of 100 kB. Every text is a Windows-1251 byte string.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr int kMacroListCount = 100;
constexpr int kMacrosPerList = 48;
constexpr int kHelpLinesPerMacro = 12;
constexpr size_t kMacroListSize = 102580;
constexpr size_t kMacroFileSize = kMacroListSize * kMacroListCount;  // 10258000
constexpr int32_t kMacroListMarker = 12345;

inline constexpr char kMacroFileName[] = "CmdConfig";
// Where a damaged library is moved before it is rebuilt, so it can still be recovered.
inline constexpr char kDamagedMacroFileName[] = "CmdConfig.damaged";

// The capacities of the record's texts.
constexpr size_t kListNameCapacity = 151;
constexpr size_t kCommandCapacity = 251;
constexpr size_t kMacroNameCapacity = 51;
constexpr size_t kHelpLineCapacity = 151;

// One list: its record's bytes and access to its fields. Macro numbers are 1..48, help
// line numbers 1..12; callers pass valid numbers. Every store cuts the text to the
// field's capacity. A page of the record that holds only zero bytes is not allocated; it
// reads as zeros, and a copy or a comparison treats it so.
class MacroList {
  public:
    static constexpr size_t kPageSize = 1024;
    static constexpr size_t kPageCount = (kMacroListSize + kPageSize - 1) / kPageSize;

    MacroList() = default;
    MacroList(const MacroList& other);
    MacroList& operator=(const MacroList& other);
    MacroList(MacroList&&) noexcept = default;
    MacroList& operator=(MacroList&&) noexcept = default;
    ~MacroList() = default;

    // Whether both records hold the same bytes.
    friend bool operator==(const MacroList& a, const MacroList& b);

    // The record's 102580 bytes.
    std::string Bytes() const;
    void AppendBytesTo(std::string& out) const;
    // Takes the record's bytes from the first 102580 of `record` (zeros for any missing).
    void Assign(std::string_view record);
    // How many pages of the record take memory.
    size_t PagesHeld() const;

    std::string ListName() const;
    void SetListName(std::string_view text);
    std::string Command(int macro) const;
    void SetCommand(int macro, std::string_view text);
    std::string Name(int macro) const;
    void SetName(int macro, std::string_view text);
    std::string Help(int macro, int line) const;
    void SetHelp(int macro, int line, std::string_view text);
    int32_t Marker() const;
    void SetMarker(int32_t marker);

    // The name, the command line and the help lines of every macro and the list's name
    // become empty; the marker and the spare bytes stay.
    void Clear();
    // A list of a rebuilt library: "List n", every text empty, the valid marker.
    void Reset(int number);

  private:
    using Page = std::unique_ptr<char[]>;

    std::string Read(size_t offset, size_t length) const;
    void Write(size_t offset, std::string_view data);
    std::string ReadText(size_t offset, size_t capacity) const;
    void WriteText(size_t offset, size_t capacity, std::string_view text);

    std::array<Page, kPageCount> pages;
};

// The byte offsets of the fields within a record.
size_t ListNameOffset();
size_t CommandOffset(int macro);
size_t NameOffset(int macro);
size_t HelpOffset(int macro, int line);
constexpr size_t kMarkerOffset = 102500;

// How the library's file was found at start-up.
enum class MacroFileState {
    Valid,    // 100 whole records with the valid marker (any bytes after them unread)
    Damaged,  // missing, fewer than 100 whole records, or a wrong marker among them
};

// The 100 lists; list n (1..100) at List(n). Zero before the load.
class MacroStore {
  public:
    MacroStore();

    MacroList& List(int number) { return (*lists)[static_cast<size_t>(number - 1)]; }
    const MacroList& List(int number) const { return (*lists)[static_cast<size_t>(number - 1)]; }

    // Reads records from the file's bytes into the lists, list 1 first, stopping at the
    // first record that is not whole or has a wrong marker (that record is read, as the
    // load reads it). Records after the 100th are never read.
    MacroFileState Load(std::string_view fileBytes);
    // Every list reset: "List 1" .. "List 100", texts empty, the valid marker.
    void ResetAll();
    // The file's bytes: the 100 records in list order.
    std::string FileBytes() const;

  private:
    // On the heap, never on the stack of whoever holds the store.
    std::unique_ptr<std::array<MacroList, kMacroListCount>> lists;
};
