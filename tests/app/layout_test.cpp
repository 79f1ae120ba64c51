// The layout rules for a window wider or narrower than the design, as plain arithmetic
// and on the real window.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/layout.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/window_fixture.h"

namespace {

// The design places the rules start from (client width 943, height 749).
InitialLayout DesignLayout() {
    InitialLayout initial;
    initial.width = 943;
    initial.height = 749;
    initial.captured = true;
    // Each entry is left, top, width and height inside the control's container, keyed by the
    // control's name.
    initial.controls = {
        {"Panel1", {4, 0, 937, 25}},           {"MainPanel", {4, 450, 937, 297}},
        {"LogPanel", {4, 404, 937, 45}},       {"MainWindow", {4, 28, 937, 373}},
        {"SecondWindow", {4, 28, 937, 373}},   {"PStats", {668, 1, 268, 43}},
        {"SriftText", {604, 4, 29, 17}},       {"AddStrCmd", {668, 6, 261, 19}},
        {"ButtonReadFile", {564, 32, 85, 33}}, {"MainStrCmd", {8, 6, 641, 19}},
        {"STLog", {8, 272, 641, 17}},          {"StaticText3", {668, 272, 261, 17}},
        {"STListName", {8, 32, 289, 33}},      {"FiltrLog", {520, 4, 57, 19}},
        {"STH1", {668, 72, 261, 17}},
    };
    // Six columns of eight buttons, numbered from 1 down each column. Button9 gives (9 - 1) / 8 =
    // 1 and starts at 8 + 88 = 96; Button41 gives column 5, starts at 448 and is 201 wide. The top
    // is 72 for every row, since the cases compare only left and width.
    for (int i = 1; i <= 48; ++i) {
        const int column = (i - 1) / 8;
        initial.controls["Button" + std::to_string(i)] = {8 + 88 * column, 72,
                                                          column == 5 ? 201 : 89, 25};
    }
    return initial;
}

// The state just before a pass in a window d pixels wider than the design. Only the window's width
// moves with d; the control sizes keep their design values, as they would before the rules have
// run.
LayoutNow DesignNow(int d, bool fileMode = false) {
    return {.width = 943 + d,
            .height = 749,
            .fileMode = fileMode,
            .commandLineWidth = 641,
            .logViewLeft = 4,
            .tailWidth = 261,
            .listNameLeft = 8,
            .commandLineLeft = 8,
            .logPanelHeight = 45};
}

// The last placement of the control: what the pass leaves it with.
Placement Last(const std::vector<Placement>& placements, const std::string& name) {
    Placement found{.name = name};
    // A pass may place one control several times, and a placement may set only some of its values.
    // Left and width are therefore merged separately: a later placement with only a width keeps
    // the earlier left. The tests ask whether a value is present, so a width of 0 counts as set. A
    // control that was never placed comes back with both empty and fails any comparison with a
    // number.
    for (const Placement& p : placements) {
        if (p.name == name) {
            found.left = p.left ? p.left : found.left;
            found.width = p.width ? p.width : found.width;
        }
    }
    return found;
}

struct PlaceRow {
    const char* control;
    int left;   // -1: not set by the rules
    int width;  // -1: not set by the rules
};

// One window width, given as the difference d from the design's 943, with the places expected of
// the controls it names.
struct LayoutCase {
    const char* name;
    int d;
    bool fileMode;
    std::vector<PlaceRow> places;
};

// The grid takes a = d / 7: the first five columns grow by a, the last by 2a. For d = 70, a is 10,
// so columns are 99 wide at a step of 98, and Button41 starts at 8 + 5 * 98 = 498 with width 221.
// For d = 6, a is 0, and for d = -20 it is -2, cut toward zero. StaticText1 follows the grid with
// 641 + 7a, so 627 at -20, while STLog takes the full d and gets 621. With a command file shown,
// STListName ends at 8 + 552 = 560, 4 pixels before ButtonReadFile.
const LayoutCase kCases[] = {
    {"wider by 70: the grid shares it in sevenths",
     70,
     false,
     {{"Button1", 8, 99},      {"Button8", 8, 99},     {"Button9", 106, 99},
      {"Button17", 204, 99},   {"Button25", 302, 99},  {"Button33", 400, 99},
      {"Button41", 498, 221},  {"Button48", 498, 221}, {"Edit41", 498, 221},
      {"Edit9", 106, 99},      {"STLog", -1, 711},     {"MainStrCmd", -1, 711},
      {"FiltrLog", -1, 127},   {"Panel1", -1, 1007},   {"MainWindow", -1, 1007},
      {"AddStrCmd", 738, -1},  {"LBTail", 738, -1},    {"StaticText3", 738, 261},
      {"STH1", 738, -1},       {"SriftText", 674, -1}, {"PStats", 738, -1},
      {"FastOldCmd", -1, 641}, {"OldCmdList", 4, 995}, {"StaticText1", 8, 711},
      {"STListName", -1, 359}}},
    {"wider by 6: the grid stays",
     6,
     false,
     {{"Button9", 96, 89},
      {"Button41", 448, 201},
      {"STLog", -1, 647},
      {"AddStrCmd", 674, -1},
      {"StaticText1", 8, 641}}},
    {"narrower by 20: a is -2",
     -20,
     false,
     {{"Button1", 8, 87},
      {"Button9", 94, 87},
      {"Button33", 352, 87},
      {"Button41", 438, 197},
      {"STLog", -1, 621},
      {"StaticText1", 8, 627}}},
    {"design width: nothing moves",
     0,
     false,
     {{"Button41", 448, 201},
      {"StaticText1", 8, 641},
      {"OldCmdList", 4, 925},
      {"STListName", -1, 289}}},
    {"command file shown: the name reaches the file button", 0, true, {{"STListName", -1, 552}}},
    {"command file shown, wider by 70", 70, true, {{"STListName", -1, 622}}},
    {"far below the design: sizes stop at 0",
     -900,
     false,
     {{"MainStrCmd", -1, 0}, {"Button1", 8, 0}, {"Panel1", -1, 37}, {"STLog", -1, 0}}},
};

TEST(Layout, RulesPlaceTheControlsForTheWidth) {
    const InitialLayout initial = DesignLayout();
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placement> placements = LayoutFor(initial, DesignNow(c.d, c.fileMode));
        for (const PlaceRow& row : c.places) {
            SCOPED_TRACE(row.control);
            const Placement p = Last(placements, row.control);
            // A -1 in the row skips the comparison, so {"STLog", -1, 711} checks the width alone.
            if (row.left >= 0) {
                EXPECT_EQ(p.left, row.left);
            }
            if (row.width >= 0) {
                EXPECT_EQ(p.width, row.width);
            }
        }
        // Every placement is checked here, including those a later one overrides and controls the
        // case doesn't name. An unset size counts as 0 and passes.
        for (const Placement& p : placements) {
            EXPECT_GE(p.width.value_or(0), 0) << p.name;
            EXPECT_GE(p.height.value_or(0), 0) << p.name;
        }
    }
}

TEST(Layout, HistoryListTakesTheCommandLinesWidthFromBeforeThePass) {
    LayoutNow now = DesignNow(70);
    // 500 is neither the design's 641 nor the 711 this pass gives the command line, so the result
    // can come only from the width passed in.
    now.commandLineWidth = 500;
    EXPECT_EQ(Last(LayoutFor(DesignLayout(), now), "FastOldCmd").width, 500);
}

// The real window: every width change lays it out, and the bottom bands keep their
// distance to the bottom edge.
TEST(Layout, WindowFollowsItsSize) {
    ProgramUnderTest program;
    TForm1& form = program.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(943 + 70, 749 + 100);
    // The new layout may arrive only after events have been handled, so the test waits for its
    // result, 641 + 70 = 711, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MainStrCmd->width() == 711; }, 5000));
    EXPECT_EQ(form.macroButtons[23]->geometry(), QRect(204, 216, 99, 25));  // column 3, row 7
    EXPECT_EQ(form.macroButtons[41]->geometry(), QRect(498, 72, 221, 25));
    // The edit field of a macro covers exactly its button's cell, so both must move together.
    EXPECT_EQ(form.macroEdits[41]->geometry(), form.macroButtons[41]->geometry());
    EXPECT_EQ(form.MainStrCmd->width(), 711);
    EXPECT_EQ(form.helpLines[12]->x(), 738);
    // The extra 100 pixels of height move the bottom panel from 450 to 550 and leave its height
    // alone.
    EXPECT_EQ(form.MainPanel->geometry(), QRect(4, 550, 1007, 297));
    // The log panel stands directly on the bottom panel: 550 - 45 = 505. That is one pixel lower
    // than the design's 404 moved by 100.
    EXPECT_EQ(form.LogPanel->geometry(), QRect(4, 505, 1007, 45));
    // The log view takes up the added height, 373 + 100 = 473, and ends at 501, 4 pixels above the
    // log panel.
    EXPECT_EQ(form.MainWindow->geometry(), QRect(4, 28, 1007, 473));
    // The statistics box keeps its one-pixel distance from the panel's right edge: 738 + 268 =
    // 1006 in a panel 1007 wide.
    EXPECT_EQ(form.PStats->x() + form.PStats->width(), form.LogPanel->width() - 1);

    // Back to the design size: everything the rules move is at its design place again.
    form.resize(943, 749);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MainStrCmd->width() == 641; }, 5000));
    EXPECT_EQ(form.macroButtons[41]->geometry(), QRect(448, 72, 201, 25));
    EXPECT_EQ(form.MainPanel->geometry(), QRect(4, 450, 937, 297));
    // At the design width both lines have the same place again. At widths where d is no multiple
    // of 7 they differ, because one follows the grid and the other the window.
    EXPECT_EQ(form.StaticText1->geometry(), form.STLog->geometry());
    // The history list follows the command line at the next tick.
    form.resize(943 + 30, 749);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MainStrCmd->width() == 671; }, 5000));
    // Runs the tick's work directly, so the check doesn't depend on when the timer fires. The list
    // can take 671 only now, after the command line has got its new width.
    form.CustomFunctionsTimer();
    EXPECT_EQ(form.FastOldCmd->width(), 671);
}

}  // namespace
