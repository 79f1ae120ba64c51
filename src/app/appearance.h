#pragma once
// The two appearance controls of the port bar: the colour presets of "Colors" for the
// log and command fields, and the log's font size; and the stored form of a colour.
//
// A stored colour is 32 bits: an RGB colour 0x00BBGGRR, or, with the high byte 0xFF, a
// system colour whose number is in the low byte. The system colours come from the
// desktop's palette where Qt has a matching role, and are the Windows defaults where it
// has none.
#include <QColor>
#include <QPalette>
#include <cstdint>

using ColourValue = uint32_t;

constexpr ColourValue SystemColour(uint8_t number) {
    return 0xFF000000u | number;
}
// The system colours this program produces.
constexpr ColourValue kWindowColour = SystemColour(5);
constexpr ColourValue kWindowTextColour = SystemColour(8);
constexpr ColourValue kInactiveBorderColour = SystemColour(11);
constexpr ColourValue kButtonFaceColour = SystemColour(15);
constexpr ColourValue kMenuBarColour = SystemColour(30);

// The colour a stored value stands for, with the system colours taken from the palette.
QColor ColourFromValue(ColourValue value, const QPalette& palette);

struct ColourPreset {
    ColourValue background;
    ColourValue text;
};
constexpr int kColourPresetCount = 6;
// The preset a click applies after preset `before` (0..5), and the number it becomes.
ColourPreset PresetAfter(int before);
int NextPreset(int before);

// The log's font size after a reported click of the spinner: one point up to 100 or
// down to 2 at most; a size outside that range moves only towards it.
int32_t SteppedFontSize(int32_t size, bool up);
// The size in points the log view can show for a stored size: 1 to 1000.
int ShownFontPoints(int32_t size);
