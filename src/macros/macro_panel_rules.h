#pragma once
// The decisions of the macro panel that need no widget: what a macro's button shows in
// each display mode, which text of a macro an edit field stands for, the default name
// of an unnamed list, and where the list stepping buttons lead.
#include <QString>
#include <string>
#include <string_view>

#include "macros/macro_store.h"

// What the buttons and edit fields of the grid show: RBName selects the names, RbData
// the command lines.
enum class MacroDisplay { Names, Commands };

// The face of one macro on the grid: the caption (or edit text), its tooltip and whether
// it is drawn bold. Windows-1251 bytes, as stored.
struct MacroFace {
    std::string caption;
    std::string tooltip;
    bool bold = false;
};

// Names mode: the name in bold, the command line as tooltip; commands mode: the command
// line in the regular font, the name as tooltip.
MacroFace FaceOf(const MacroList& list, int macro, MacroDisplay display);

// Stores an edit field's text as the text the display mode shows: the name (cut to 51)
// or the command line (cut to 251); the other text of the macro stays.
void StoreShownText(MacroList& list, int macro, MacroDisplay display, std::string_view text);

// A list shown without a name is named by its number in square brackets ("[7]").
// Returns whether the name was empty and has been set.
bool NameUnnamedList(MacroList& list, int number);

// A push button reads '&' as the mark of a keyboard accelerator; doubling it makes the
// button show the text as it is ("AT&F" stays "AT&F").
QString LiteralButtonCaption(const QString& text);

// The list one step on from `list` (step +1 or -1), never beyond 1..100.
int SteppedList(int list, int step);

// Which stepping buttons can be pressed on a list: "<<<<<" everywhere but on list 1,
// ">>>>>" everywhere but on list 100.
struct ListSteps {
    bool previous = false;
    bool next = false;
};
ListSteps StepsFrom(int list);
