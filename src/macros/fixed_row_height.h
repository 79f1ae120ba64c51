#pragma once
// Draws the items of a list as usual, each in a row of a fixed height (the list
// selector's items are 25 pixels high).
#include <QStyledItemDelegate>

class FixedRowHeight : public QStyledItemDelegate {
  public:
    FixedRowHeight(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent), height(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int height;
};
