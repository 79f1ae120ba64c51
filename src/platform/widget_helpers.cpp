/*
 * Stores tags as dynamic properties and colours in the widget's own palette, so each setter and
 * its getter share no other state. Fonts are sized in pixels, and a combo box's selection is
 * judged by the text it shows.
 */
#include "platform/widget_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QTextDocument>
#include <QWidget>

void SetTag(QWidget* widget, int tag) {
    widget->setProperty("tag", tag);
}

// A widget that was never tagged reads as 0, because an invalid QVariant converts to 0.
int Tag(const QWidget* widget) {
    return widget->property("tag").toInt();
}

// Adding 36, half the divisor, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
int PointsToPixels(int points) {
    return (points * 96 + 36) / 72;
}

QFont DesignFont(int points, bool bold) {
    QFont font = QApplication::font();
    // Qt takes only pixel sizes above 0, hence the floor of 1.
    font.setPixelSize(std::max(1, PointsToPixels(points)));
    font.setBold(bold);
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, colour);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor Background(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, colour);
    }
    widget->setPalette(palette);
}

QColor ButtonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}

QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

int SelectedItem(const QComboBox* combo) {
    const int index = combo->currentIndex();
    // Typing can change the text while the index stays, so the index counts only if both agree.
    // Trying it first also keeps the right one among items with equal texts, where findText
    // returns the first.
    if (index >= 0 && combo->itemText(index) == combo->currentText()) {
        return index;
    }
    return combo->findText(combo->currentText(), Qt::MatchExactly);
}

void SelectItem(QComboBox* combo, int index) {
    if (index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->setCurrentIndex(-1);
    // A combo box that is not editable has no line edit.
    if (combo->lineEdit() != nullptr) {
        combo->lineEdit()->clear();
    }
}

QString LiteralToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
