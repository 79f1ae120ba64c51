#pragma once
// Received bytes as whole lines: a packet may end in the middle of a line, whose start
// is kept until the rest arrives. CR, LF and CR LF each end a line (an empty line
// between CR and LF is passed on and simply holds nothing).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class LineAssembler {
  public:
    // A line that grows past this without an end is no sample line; it is dropped up
    // to its end, so a stream without line ends cannot fill the memory.
    static constexpr size_t kMaxLine = 4096;

    // The lines the bytes complete, without their ends, oldest first.
    std::vector<std::string> Feed(std::string_view bytes);
    // Forgets the unfinished line.
    void Clear();
    const std::string& Pending() const { return pending; }

  private:
    std::string pending;
    bool overlong = false;
};
