#include "app/layout.h"

#include <algorithm>

namespace {

// The extra width for the grid's narrow columns: d / 7, truncated toward zero (as C++
// integer division does).
int Seventh(int d) {
    return d / 7;
}

int Size(int value) {
    return std::max(0, value);
}

class Pass {
  public:
    explicit Pass(const InitialLayout& initial) : initial(initial) {}

    void Left(const std::string& name, int left) { Add({.name = name, .left = left}); }
    void Width(const std::string& name, int width) { Add({.name = name, .width = Size(width)}); }
    void Top(const std::string& name, int top) { Add({.name = name, .top = top}); }
    void Height(const std::string& name, int height) {
        Add({.name = name, .height = Size(height)});
    }
    void Shift(const std::string& name, int d) { Left(name, initial.Of(name).left + d); }
    void Grow(const std::string& name, int d) { Width(name, initial.Of(name).width + d); }

    // The value the pass gave so far (or the initial one).
    int LeftOf(const std::string& name) const {
        for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
            if (it->name == name && it->left) {
                return *it->left;
            }
        }
        return initial.Of(name).left;
    }
    int WidthOf(const std::string& name) const {
        for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
            if (it->name == name && it->width) {
                return *it->width;
            }
        }
        return initial.Of(name).width;
    }

    std::vector<Placement> placements;

  private:
    void Add(Placement p) { placements.push_back(std::move(p)); }
    const InitialLayout& initial;
};

std::string ButtonName(int i) {
    return "Button" + std::to_string(i);
}

}  // namespace

LayoutRect InitialLayout::Of(const std::string& name) const {
    const auto found = controls.find(name);
    return found == controls.end() ? LayoutRect{} : found->second;
}

const std::vector<std::string>& LayoutControlNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {
            "Panel1",         "LogPanel",    "MainPanel",  "MainWindow",  "SecondWindow",
            "PStats",         "SriftText",   "SendStart",  "LPlus",       "SaveF",
            "Srift",          "AddStrCmd",   "StartStop",  "StartLog",    "BTLog",
            "ListInc",        "ListDec",     "DelList",    "EditAllCmd",  "OldCommandsBT",
            "ButtonReadFile", "ButtonSend",  "RBName",     "RbData",      "BtInfo",
            "BTPalitra",      "Str1",        "Str2",       "FiltrLog",    "MainStrCmd",
            "STLog",          "StaticText3", "STListName", "ListNameEDT", "CBLists"};
        for (int i = 1; i <= 12; ++i) {
            list.push_back("STH" + std::to_string(i));
        }
        for (int i = 1; i <= 48; ++i) {
            list.push_back(ButtonName(i));
        }
        return list;
    }();
    return names;
}

std::vector<Placement> LayoutFor(const InitialLayout& initial, const LayoutNow& now) {
    const int d = now.width - initial.width;
    const int a = Seventh(d);
    const int dh = now.height - initial.height;
    Pass pass(initial);

    // The bottom bands keep their distance to the bottom edge; the log views stretch
    // between their fixed top and the mode bar.
    const int macroPanelTop = initial.Of("MainPanel").top + dh;
    pass.Top("MainPanel", macroPanelTop);
    for (const char* view : {"MainWindow", "SecondWindow"}) {
        pass.Height(view, initial.Of(view).height + dh);
    }

    // 1. The mode bar sits directly on the macro panel.
    pass.Top("LogPanel", macroPanelTop - now.logPanelHeight);
    // 2.
    pass.Grow("STLog", d);
    pass.Grow("StaticText3", 0);
    // 3.
    for (const char* name : {"SriftText", "SendStart", "LPlus", "SaveF"}) {
        pass.Shift(name, d);
    }
    pass.Grow("FiltrLog", d);
    // 4.
    const int bandWidth = initial.Of("Panel1").width + d;
    for (const char* name : {"Panel1", "LogPanel", "MainPanel", "MainWindow", "SecondWindow"}) {
        pass.Width(name, bandWidth);
    }
    // The statistics panel is aligned to the right edge of the mode bar.
    pass.Shift("PStats", d);
    // 5. The history list takes the command line's width from before this pass.
    pass.Width("FastOldCmd", now.commandLineWidth);
    // 6.
    for (const char* name : {"Str1", "Str2", "Srift", "StartStop", "StartLog", "BTLog"}) {
        pass.Shift(name, d);
    }
    // 7.
    pass.Grow("MainStrCmd", d);
    pass.Shift("AddStrCmd", d);
    pass.Shift("BTPalitra", d);
    // 8.
    for (const char* name : {"ListInc", "ListDec", "DelList", "EditAllCmd", "OldCommandsBT",
                             "ButtonReadFile", "ButtonSend"}) {
        pass.Shift(name, d);
    }
    // 9. The file view reaches the right end of the tail field: its width ends there,
    // measured from its own left edge.
    pass.Left("OldCmdList", now.logViewLeft);
    pass.Width("OldCmdList", pass.LeftOf("AddStrCmd") + now.tailWidth - now.logViewLeft);
    // 10.
    pass.Grow("STListName", d);
    pass.Grow("ListNameEDT", d);
    for (const char* name : {"RBName", "RbData", "BtInfo"}) {
        pass.Shift(name, d);
    }
    pass.Grow("CBLists", d);
    // 11.
    pass.Left("LBTail", pass.LeftOf("AddStrCmd"));
    // 12. A shown command file's name reaches up to the file button.
    if (now.fileMode) {
        pass.Width("STListName", now.listNameLeft + pass.LeftOf("ButtonReadFile") - 20);
    }
    // 13.
    for (int i = 1; i <= 12; ++i) {
        pass.Shift("STH" + std::to_string(i), d);
    }
    // 14. Columns 1 to 5 grow by a, the sixth by 2a; each moves by the growth before it.
    for (int i = 1; i <= 48; ++i) {
        const int column = (i - 1) / 8 + 1;
        const std::string name = ButtonName(i);
        if (column <= 5) {
            pass.Grow(name, a);
            pass.Shift(name, (column - 1) * a);
        } else {
            pass.Shift(name, 5 * a);
            pass.Grow(name, 2 * a);
        }
    }
    // 15. The edit fields lie on their buttons.
    for (int i = 1; i <= 48; ++i) {
        const std::string button = ButtonName(i);
        const std::string edit = "Edit" + std::to_string(i);
        pass.Left(edit, pass.LeftOf(button));
        pass.Width(edit, pass.WidthOf(button));
    }
    // 16. The editor's notice spans to the right end of the grid (at the design width
    // exactly the place of STLog, which it is shown in place of).
    pass.Left("StaticText1", now.commandLineLeft);
    pass.Width("StaticText1",
               pass.LeftOf("Button41") + pass.WidthOf("Button41") - now.commandLineLeft);
    // 17.
    pass.Left("StaticText3", pass.LeftOf("AddStrCmd"));
    return std::move(pass.placements);
}
