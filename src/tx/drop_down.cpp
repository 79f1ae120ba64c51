#include "tx/drop_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

void CloseDropDown(QListWidget* list, QLineEdit* field) {
    field->setFocus();
    list->hide();
}

}  // namespace

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void ShowDropDown(QListWidget* list) {
    list->show();
    list->raise();
    list->setFocus();
}

void ToggleDropDown(QListWidget* list) {
    if (list->isVisible()) {
        list->hide();
    } else {
        ShowDropDown(list);
    }
}

bool DropDownKeyPress(QListWidget* list, QLineEdit* field, const QKeyEvent& event) {
    if (IsEnterKey(event)) {
        const QListWidgetItem* item = list->currentItem();
        if (item != nullptr && item->isSelected()) {
            field->setText(item->text());
            CloseDropDown(list, field);
        }
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        CloseDropDown(list, field);
        return true;
    }
    // With nothing selected the first arrow key selects the first entry: the view's
    // current row (set when it takes the focus) is not yet a selection.
    const bool arrow = event.key() == Qt::Key_Down || event.key() == Qt::Key_Up;
    if (arrow && list->selectedItems().isEmpty() && list->count() > 0) {
        list->setCurrentRow(0);
        return true;
    }
    return false;
}
