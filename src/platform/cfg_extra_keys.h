#pragma once
// The keys of the settings kept beside the record in "CfgExtra", one "key=value" a line.
// Every part that stores a setting there names its key here, so that no two parts can
// take the same key and a key is spelled once. Here, at the bottom of the tree, because
// the serial line, the view and the plot window each read and write their own keys.

// The full text of the port box (the record keeps only five characters of it).
inline constexpr char kCfgExtraPortKey[] = "port";

// A baud rate typed into its box that is none of the box's items (250000, say): the
// record keeps only an item's number. Written only once such a rate was typed.
inline constexpr char kCfgExtraBaudTextKey[] = "line.baud";

// The line options beyond the record's: parity ("none", "odd", "even", "mark", "space"),
// flow control ("none", "rtscts", "xonxoff"), and the DTR and RTS lines ("1" or "0").
inline constexpr char kCfgExtraParityKey[] = "line.parity";
inline constexpr char kCfgExtraFlowKey[] = "line.flow";
inline constexpr char kCfgExtraDtrKey[] = "line.dtr";
inline constexpr char kCfgExtraRtsKey[] = "line.rts";

// The encoding received text is shown in: "cp1251" or "utf8".
inline constexpr char kCfgExtraEncodingKey[] = "view.encoding";

// The received packets: also completed at each line end ("1" or "0"), and the check of
// their checksums ("off", "nmea", "modbus", "tail").
inline constexpr char kCfgExtraLineEndPacketsKey[] = "rx.lineend";
inline constexpr char kCfgExtraPacketCheckKey[] = "rx.check";

// The plot window: its sample window, the x axis ("sample" or "time"), automatic
// scaling ("1" or "0") and the fixed range, then its place and size once it was placed.
inline constexpr char kCfgExtraPlotSamplesKey[] = "plot.samples";
inline constexpr char kCfgExtraPlotXKey[] = "plot.x";
inline constexpr char kCfgExtraPlotAutoScaleKey[] = "plot.autoscale";
inline constexpr char kCfgExtraPlotYMinKey[] = "plot.ymin";
inline constexpr char kCfgExtraPlotYMaxKey[] = "plot.ymax";
inline constexpr char kCfgExtraPlotLeftKey[] = "plot.left";
inline constexpr char kCfgExtraPlotTopKey[] = "plot.top";
inline constexpr char kCfgExtraPlotWidthKey[] = "plot.width";
inline constexpr char kCfgExtraPlotHeightKey[] = "plot.height";
// The plot's scales ("shared", "axes": one y axis per series, "normalised": each series
// over its own range), its line filter and whether the filter is the log view's ("1" or
// "0"), and the names of the series the user hid, comma-separated (a series name never
// holds a comma).
inline constexpr char kCfgExtraPlotScaleKey[] = "plot.scale";
inline constexpr char kCfgExtraPlotFilterKey[] = "plot.filter";
inline constexpr char kCfgExtraPlotFilterAsLogKey[] = "plot.filter_as_log";
inline constexpr char kCfgExtraPlotHiddenKey[] = "plot.hidden";
