#pragma once
// What the plot takes from the receive side: each received packet's bytes, in the data
// mode it was shown in, become lines, the lines samples. HEX mode shows no text lines,
// so packets in it are passed over, and the line they would have continued is dropped.
#include <cstdint>
#include <string_view>

#include "platform/data_mode.h"
#include "plot/line_assembler.h"
#include "plot/plot_buffer.h"

class PlotFeed {
  public:
    // The samples the packet added.
    size_t Add(std::string_view bytes, DataMode mode, int64_t arrivalMs);
    // Drops the unfinished line, for when packets were missed.
    void Interrupt() { lines.Clear(); }
    // The last packet came in HEX mode.
    bool WaitingForAscii() const { return waitingForAscii; }

    PlotBuffer buffer;

  private:
    LineAssembler lines;
    bool waitingForAscii = false;
};
