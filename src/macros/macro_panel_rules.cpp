#include "macros/macro_panel_rules.h"

#include <algorithm>

MacroFace FaceOf(const MacroList& list, int macro, MacroDisplay display) {
    if (display == MacroDisplay::Names) {
        return {list.Name(macro), list.Command(macro), true};
    }
    return {list.Command(macro), list.Name(macro), false};
}

void StoreShownText(MacroList& list, int macro, MacroDisplay display, std::string_view text) {
    if (display == MacroDisplay::Names) {
        list.SetName(macro, text);
    } else {
        list.SetCommand(macro, text);
    }
}

bool NameUnnamedList(MacroList& list, int number) {
    if (!list.ListName().empty()) {
        return false;
    }
    list.SetListName('[' + std::to_string(number) + ']');
    return true;
}

QString LiteralButtonCaption(const QString& text) {
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

int SteppedList(int list, int step) {
    return std::clamp(list + step, 1, kMacroListCount);
}

ListSteps StepsFrom(int list) {
    return {list > 1, list < kMacroListCount};
}
