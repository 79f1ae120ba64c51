#include "platform/static_text.h"

#include <QMouseEvent>

StaticText::StaticText(QWidget* parent) : QLabel(parent) {
    // Captions are always plain text: nothing shown here is ever read as markup.
    setTextFormat(Qt::PlainText);
}

void StaticText::SetSunken(bool sunken) {
    setFrameStyle(sunken ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(1);
}

void StaticText::PaintOwnBackground() {
    setAutoFillBackground(true);
}

void StaticText::SetAutoSize(bool on) {
    autoSize = on;
    FitWidth();
}

void StaticText::SetCaption(const QString& text) {
    QLabel::setText(text);
    FitWidth();
    if (!valueName.isEmpty()) {
        ShowValueName();
    }
}

void StaticText::SetValueName(const QString& name) {
    valueName = name;
    ShowValueName();
}

void StaticText::ShowValueName() {
    setAccessibleName(valueName.isEmpty() ? QString() : valueName + QStringLiteral(": ") + text());
}

void StaticText::FitWidth() {
    if (autoSize) {
        resize(sizeHint().width(), height());
    }
}

void StaticText::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

void StaticText::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}
