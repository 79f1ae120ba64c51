/*
 * Passes ASCII packets through line assembly, the filter and then the parser into the buffer;
 * lines completed by one packet share its arrival time.
 */
#include "plot/plot_feed.h"

size_t PlotFeed::Add(std::string_view bytes, DataMode mode, int64_t arrivalMs,
                     std::string_view logFilter) {
    waitingForAscii = mode != DataMode::ASCII;
    if (waitingForAscii) {
        lines.Clear();
        return 0;
    }
    size_t added = 0;
    lines.Feed(bytes, [&](std::string_view line) {
        if (filter.Passes(line, logFilter) && buffer.Add(arrivalMs, parser.Parse(line))) {
            ++added;
        }
    });
    return added;
}
