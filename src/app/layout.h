#pragma once
// The main window's layout for its width and height, as plain arithmetic: the extra
// width d over the design goes in full to the log, the bars and the command line, and
// in sevenths (a = d / 7, truncated toward zero) to the six columns of the macro grid;
// the bottom bands keep their distance to the bottom edge and the log views stretch.
// A window far below the design gives sizes of 0, never negative ones.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The places taken once before any resize: the window's size and every control the
// rules name, by its name.
struct InitialLayout {
    int width = 0;
    int height = 0;
    std::map<std::string, LayoutRect> controls;
    bool captured = false;

    LayoutRect Of(const std::string& name) const;
};

// The names of the controls whose places the initial layout keeps.
const std::vector<std::string>& LayoutControlNames();

// What the rules read of the window as it is before the pass.
struct LayoutNow {
    int width = 0;
    int height = 0;
    bool fileMode = false;
    // The places the rules take from controls they do not set themselves, or read
    // before setting them.
    int commandLineWidth = 0;  // MainStrCmd
    int logViewLeft = 0;       // MainWindow
    int tailWidth = 0;         // AddStrCmd
    int listNameLeft = 0;      // STListName
    int commandLineLeft = 0;   // MainStrCmd
    int logPanelHeight = 0;    // LogPanel
};

// One control's new place: only the given parts change.
struct Placement {
    std::string name;
    std::optional<int> left{};
    std::optional<int> top{};
    std::optional<int> width{};
    std::optional<int> height{};
};

// The placements of one pass, in the order of the rules; a later placement of the same
// control overrides an earlier one.
std::vector<Placement> LayoutFor(const InitialLayout& initial, const LayoutNow& now);
