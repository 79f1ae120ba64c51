#include "plot/plot_feed.h"

#include "plot/plot_line_parser.h"

size_t PlotFeed::Add(std::string_view bytes, DataMode mode, int64_t arrivalMs) {
    waitingForAscii = mode != DataMode::ASCII;
    if (waitingForAscii) {
        lines.Clear();
        return 0;
    }
    size_t added = 0;
    for (const std::string& line : lines.Feed(bytes)) {
        added += buffer.Add(arrivalMs, ParsePlotLine(line)) ? 1 : 0;
    }
    return added;
}
