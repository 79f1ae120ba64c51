#pragma once
// What the plot takes from the receive side: each received packet's bytes, in the data
// mode it was shown in, become lines, the lines that pass the plot's line filter samples.
// HEX mode shows no text lines, so packets in it are passed over, and the line they
// would have continued is dropped.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data_mode.h"
#include "plot/line_assembler.h"
#include "plot/plot_buffer.h"
#include "plot/plot_line_parser.h"

// Which lines become samples: those that hold the filter text (case-sensitive, as the
// bytes came; empty lets every line through), the plot's own text or the log view's.
struct PlotLineFilter {
    std::string text;  // the plot's own text, in the device's encoding
    bool asLogFilter = false;

    // The text that decides, given the log view's filter.
    std::string_view Text(std::string_view logFilter) const {
        return asLogFilter ? logFilter : std::string_view(text);
    }
    bool Passes(std::string_view line, std::string_view logFilter) const {
        const std::string_view wanted = Text(logFilter);
        return wanted.empty() || line.find(wanted) != std::string_view::npos;
    }
};

class PlotFeed {
  public:
    // The samples the packet added. logFilter: the log view's filter as bytes in the
    // device's encoding, for a filter that follows it.
    size_t Add(std::string_view bytes, DataMode mode, int64_t arrivalMs,
               std::string_view logFilter = {});
    // Drops the unfinished line, for when packets were missed.
    void Interrupt() { lines.Clear(); }
    // The last packet came in HEX mode.
    bool WaitingForAscii() const { return waitingForAscii; }

    PlotBuffer buffer;
    PlotLineFilter filter;

  private:
    LineAssembler lines;
    PlotLineParser parser;
    bool waitingForAscii = false;
};
