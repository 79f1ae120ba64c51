/*
 * Keeps the width the standard delegate computes and replaces only the height.
 */
#include "macros/fixed_row_height.h"

QSize FixedRowHeight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
}
