// The tail field, its list of checksum templates and the default tails of the data-mode
// buttons.
#include <QKeyEvent>
#include <QListWidget>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "tx/drop_down.h"

void TForm1::RBASCIIClick() {
    AddStrCmd->setText(QStringLiteral("$0D"));
}

void TForm1::RBHEXClick() {
    AddStrCmd->clear();
}

bool TForm1::AddStrCmdKeyPress(QKeyEvent& event) {
    if (IsEnterKey(event)) {
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        AddStrCmd->clear();
        return true;
    }
    return false;
}

void TForm1::AddStrCmdKeyUp(QKeyEvent& event) {
    if (event.key() == Qt::Key_Down && !event.isAutoRepeat()) {
        ShowDropDown(LBTail);
    }
}

void TForm1::Str2Click() {
    ToggleDropDown(LBTail);
}

bool TForm1::LBTailKeyPress(QKeyEvent& event) {
    return DropDownKeyPress(LBTail, AddStrCmd, event);
}

void TForm1::LBTailExit() {
    LBTail->hide();
}
