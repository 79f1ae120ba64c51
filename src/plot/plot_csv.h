#pragma once
// The samples held by the plot as CSV: a header "sample,time_ms" and the series' names,
// then one row per sample with its number, its arrival in milliseconds since the epoch
// and its values (empty where the line had none). Rows end with CR LF; names are written
// as received (Windows-1251), a name holding '"' in quotes.
#include <string>

#include "plot/plot_buffer.h"

std::string PlotCsv(const PlotBuffer& buffer);

// A value as the shortest decimal text that reads back as the same number.
std::string PlotNumberText(double value);
