#include "app/appearance.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct SystemColourEntry {
    std::optional<QPalette::ColorRole> role;
    QRgb fallback;  // the Windows default, used where Qt has no role
};

// The Windows system colours by number; the roles Qt has for them.
const std::array<SystemColourEntry, 31> kSystemColours = {{
    {std::nullopt, qRgb(200, 200, 200)},               // 0 scroll bar
    {std::nullopt, qRgb(0, 0, 0)},                     // 1 desktop
    {std::nullopt, qRgb(153, 180, 209)},               // 2 active caption
    {std::nullopt, qRgb(191, 205, 219)},               // 3 inactive caption
    {std::nullopt, qRgb(240, 240, 240)},               // 4 menu
    {QPalette::Base, qRgb(255, 255, 255)},             // 5 window
    {std::nullopt, qRgb(100, 100, 100)},               // 6 window frame
    {std::nullopt, qRgb(0, 0, 0)},                     // 7 menu text
    {QPalette::Text, qRgb(0, 0, 0)},                   // 8 window text
    {std::nullopt, qRgb(0, 0, 0)},                     // 9 caption text
    {std::nullopt, qRgb(180, 180, 180)},               // 10 active border
    {std::nullopt, qRgb(244, 247, 252)},               // 11 inactive border
    {std::nullopt, qRgb(171, 171, 171)},               // 12 application workspace
    {QPalette::Highlight, qRgb(0, 120, 215)},          // 13 highlight
    {QPalette::HighlightedText, qRgb(255, 255, 255)},  // 14 highlighted text
    {QPalette::Button, qRgb(240, 240, 240)},           // 15 button face
    {QPalette::Dark, qRgb(160, 160, 160)},             // 16 button shadow
    {QPalette::PlaceholderText, qRgb(109, 109, 109)},  // 17 grey text
    {QPalette::ButtonText, qRgb(0, 0, 0)},             // 18 button text
    {std::nullopt, qRgb(0, 0, 0)},                     // 19 inactive caption text
    {QPalette::Light, qRgb(255, 255, 255)},            // 20 button highlight
    {QPalette::Shadow, qRgb(105, 105, 105)},           // 21 dark shadow
    {QPalette::Midlight, qRgb(227, 227, 227)},         // 22 light
    {QPalette::ToolTipText, qRgb(0, 0, 0)},            // 23 tooltip text
    {QPalette::ToolTipBase, qRgb(255, 255, 225)},      // 24 tooltip background
    {std::nullopt, qRgb(0, 0, 0)},                     // 25 unused
    {QPalette::Link, qRgb(0, 102, 204)},               // 26 hot-tracked item
    {std::nullopt, qRgb(185, 209, 234)},               // 27 active caption gradient
    {std::nullopt, qRgb(215, 228, 242)},               // 28 inactive caption gradient
    {std::nullopt, qRgb(0, 120, 215)},                 // 29 menu highlight
    {std::nullopt, qRgb(240, 240, 240)},               // 30 menu bar
}};

constexpr std::array<ColourPreset, kColourPresetCount> kPresets = {{
    {kInactiveBorderColour, kWindowTextColour},
    {kMenuBarColour, kWindowTextColour},
    {0x00FFFF00u, kWindowTextColour},  // aqua
    {0x00000000u, 0x0000FF00u},        // black, lime text
    {0x000000FFu, 0x00FF0000u},        // red, blue text
    {kWindowColour, kWindowTextColour},
}};

}  // namespace

QColor ColourFromValue(ColourValue value, const QPalette& palette) {
    if ((value >> 24) == 0xFF) {
        const unsigned number = value & 0xFF;
        if (number >= kSystemColours.size()) {
            return QColor(0, 0, 0);  // the system has no such colour: it reads as black
        }
        const SystemColourEntry& entry = kSystemColours[number];
        return entry.role ? palette.color(*entry.role) : QColor(entry.fallback);
    }
    // 0x00BBGGRR; any other high byte is ignored, as the toolkit's RGB macros do.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

ColourPreset PresetAfter(int before) {
    return kPresets[static_cast<size_t>(std::clamp(before, 0, kColourPresetCount - 1))];
}

int NextPreset(int before) {
    return (std::clamp(before, 0, kColourPresetCount - 1) + 1) % kColourPresetCount;
}

int32_t SteppedFontSize(int32_t size, bool up) {
    if (up) {
        return size < 100 ? size + 1 : size;
    }
    return size > 2 ? size - 1 : size;
}

int ShownFontPoints(int32_t size) {
    return std::clamp(size, 1, 1000);
}
