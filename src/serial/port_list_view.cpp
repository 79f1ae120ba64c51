/*
 * Shows a port's details beside its path in the drop-down list while the item itself keeps the
 * bare path. The delegate joins the two only for drawing, and the width is measured over the same
 * joined line, so what is measured matches what is drawn.
 */
#include "serial/port_list_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

class PortDetailsDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = PortListLine(option->text, index.data(kPortDetailsRole).toString());
    }
};

}  // namespace

QString PortListLine(const QString& path, const QString& details) {
    return details.isEmpty() ? path : path + QStringLiteral("  ") + details;
}

void ShowPortDetailsInList(QComboBox* combo) {
    // The view does not take ownership of a delegate, so the combo box is made its parent and
    // deletes it.
    combo->setItemDelegate(new PortDetailsDelegate(combo));
}

void FitPortListWidth(QComboBox* combo) {
    QAbstractItemView* view = combo->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        widest = std::max(
            widest, metrics.horizontalAdvance(PortListLine(
                        combo->itemText(i), combo->itemData(i, kPortDetailsRole).toString())));
    }
    // Room for the item's margins and the scroll bar.
    const int needed = widest + 4 * metrics.averageCharWidth() +
                       view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    // Starting from the present minimum means that a later, shorter list keeps the earlier width.
    view->setMinimumWidth(std::max(view->minimumWidth(), needed));
}
