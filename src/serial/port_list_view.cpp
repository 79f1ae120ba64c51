#include "serial/port_list_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

QString LineOf(const QString& path, const QString& details) {
    return details.isEmpty() ? path : path + QStringLiteral("  ") + details;
}

// Two blanks apart, as in "/dev/ttyUSB0  FTDI FT232R USB UART  A50285BI".
class PortDetailsDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = LineOf(option->text, index.data(kPortDetailsRole).toString());
    }
};

}  // namespace

void ShowPortDetailsInList(QComboBox* combo) {
    combo->setItemDelegate(new PortDetailsDelegate(combo));
}

void FitPortListWidth(QComboBox* combo) {
    QAbstractItemView* view = combo->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        widest = std::max(
            widest, metrics.horizontalAdvance(LineOf(
                        combo->itemText(i), combo->itemData(i, kPortDetailsRole).toString())));
    }
    // Room for the item's margins and the scroll bar.
    const int needed = widest + 4 * metrics.averageCharWidth() +
                       view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    view->setMinimumWidth(std::max(view->minimumWidth(), needed));
}
