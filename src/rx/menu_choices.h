#pragma once
// A choice of one among a few values as entries of the log view's context menu: one
// checkable entry for each value, exclusive, the current one checked, a separator after
// them. The log view's encoding and its checksum check are such choices.
#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QString>
#include <array>
#include <cstddef>

#include "rx/log_stream_view.h"

template <typename Value>
struct MenuChoice {
    Value value;
    const char* objectName;
    const char* text;  // UTF-8
};

// Adds the entries of choices, in their order, owned by owner; choosing one calls
// chosen(value). Returns the entries by their value (values 0..N-1).
template <typename Value, size_t N, typename Chosen>
std::array<QAction*, N> AddMenuChoices(LogStreamView& view, QObject* owner,
                                       const MenuChoice<Value> (&choices)[N], Value current,
                                       Chosen chosen) {
    std::array<QAction*, N> entries{};
    auto* group = new QActionGroup(owner);
    group->setExclusive(true);
    for (const MenuChoice<Value>& choice : choices) {
        auto* action = new QAction(QString::fromUtf8(choice.text), group);
        action->setObjectName(QString::fromLatin1(choice.objectName));
        action->setCheckable(true);
        action->setChecked(choice.value == current);
        view.AddMenuAction(action);
        entries[static_cast<size_t>(choice.value)] = action;
        const Value value = choice.value;
        QObject::connect(action, &QAction::triggered, owner, [chosen, value] { chosen(value); });
    }
    // The window's other entries follow, apart from these.
    auto* separator = new QAction(owner);
    separator->setSeparator(true);
    view.AddMenuAction(separator);
    return entries;
}
