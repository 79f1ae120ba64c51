#include "platform/up_down.h"

#include <QToolButton>
#include <algorithm>

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), upButton(new QToolButton(this)), downButton(new QToolButton(this)) {
    upButton->setArrowType(Qt::UpArrow);
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton, downButton}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(upButton, &QToolButton::clicked, this, [this] { Step(UpDownDirection::Up); });
    connect(downButton, &QToolButton::clicked, this, [this] { Step(UpDownDirection::Down); });
}

void UpDown::SetRange(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    maximum = std::max(newMinimum, newMaximum);
    position = std::clamp(position, minimum, maximum);
}

void UpDown::SetPosition(int newPosition) {
    position = std::clamp(newPosition, minimum, maximum);
}

void UpDown::Step(UpDownDirection direction) {
    const int next = direction == UpDownDirection::Up ? position + 1 : position - 1;
    if (next < minimum || next > maximum) {
        return;
    }
    position = next;
    emit Clicked(direction);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    upButton->setGeometry(0, 0, width(), half);
    downButton->setGeometry(0, half, width(), height() - half);
}
