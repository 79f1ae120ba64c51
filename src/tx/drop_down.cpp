#include "tx/drop_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace {

void CloseDropDown(QListWidget* list, QLineEdit* field) {
    field->setFocus();
    list->hide();
}

bool IsNavigationKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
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
    // A list box selects the entry its keys move to. A freshly opened list has a current
    // row (set when it takes the focus) but no selection, and the view moves only when
    // the key leads elsewhere, so Home on the first row would select nothing. The current
    // row is selected first: the first arrow key stops there, the other keys move on
    // from it, selecting as they go.
    if (IsNavigationKey(event) && list->selectedItems().isEmpty() && list->count() > 0) {
        list->setCurrentRow(std::max(list->currentRow(), 0));
        return event.key() == Qt::Key_Down || event.key() == Qt::Key_Up;
    }
    return false;
}
