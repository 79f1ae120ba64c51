/*
 * Builds the whole CSV in memory, samples oldest first, with each row's values in the header's
 * series order.
 */
#include "plot/plot_csv.h"

#include <charconv>
#include <cmath>

namespace {

// Doubles inner quotes, so a"b becomes "a""b". Parsed names hold no comma, since fields end there.
std::string CsvField(const std::string& text) {
    if (text.find('"') == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted.push_back(c);
        if (c == '"') {
            quoted.push_back('"');
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string PlotNumberText(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string PlotCsv(const PlotBuffer& buffer) {
    std::string csv = "sample,time_ms";
    for (const PlotSeries& series : buffer.Series()) {
        csv += ',' + CsvField(series.name);
    }
    csv += "\r\n";
    for (size_t i = 0; i < buffer.Size(); ++i) {
        csv += std::to_string(buffer.Number(i)) + ',' + std::to_string(buffer.Arrival(i));
        for (size_t s = 0; s < buffer.Series().size(); ++s) {
            csv += ',';
            const double value = buffer.Value(s, i);
            if (!std::isnan(value)) {
                csv += PlotNumberText(value);
            }
        }
        csv += "\r\n";
    }
    return csv;
}
