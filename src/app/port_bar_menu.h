#pragma once
// The context menu of the port bar: parity, flow control (both for the next open) and the
// DTR and RTS lines (at once while open), each choice handed to apply.
#include <functional>

#include "serial/line_options.h"

class QMenu;

// One choice of the menu: how it changes the options as they stand when it is taken.
using LineOptionsEdit = std::function<void(LineOptions&)>;

// Adds the choices to menu, checked as options stand.
void AddPortBarChoices(QMenu* menu, const LineOptions& options,
                       const std::function<void(const LineOptionsEdit&)>& apply);
