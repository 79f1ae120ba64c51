#include "platform/up_down.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace {

// A spinner as a screen reader knows it: a spin box whose value is the owner's.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? QString::number(Spinner()->Value())
                                       : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Spinner()->Value(); }
    // The value is set through the arrows only, as the owner steps it.
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

  private:
    UpDown* Spinner() const { return static_cast<UpDown*>(object()); }
};

QAccessibleInterface* UpDownFactory(const QString& /*className*/, QObject* object) {
    if (auto* upDown = qobject_cast<UpDown*>(object)) {
        return new UpDownAccessible(upDown);
    }
    return nullptr;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), upButton(new QToolButton(this)), downButton(new QToolButton(this)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(UpDownFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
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

void UpDown::SetValue(int newValue) {
    value = newValue;
    if (!announceHeld) {
        Announce();
    }
}

void UpDown::Announce() {
    if (value == valueAnnounced) {
        return;
    }
    valueAnnounced = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
    emit ValueAnnounced(value);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    int steps = 0;
    UpDownDirection direction = UpDownDirection::Up;
    switch (event->key()) {
        case Qt::Key_Up:
            steps = 1;
            break;
        case Qt::Key_Down:
            steps = 1;
            direction = UpDownDirection::Down;
            break;
        case Qt::Key_PageUp:
            steps = kPageSteps;
            break;
        case Qt::Key_PageDown:
            steps = kPageSteps;
            direction = UpDownDirection::Down;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    announceHeld = true;
    for (int i = 0; i < steps; ++i) {
        Step(direction);
    }
    announceHeld = false;
    Announce();
    event->accept();
}

void UpDown::PlaceButtons() {
    // A focused spinner keeps a frame around its arrows, so the eye sees where Tab went.
    const int inset = hasFocus() ? 1 : 0;
    const int w = width() - 2 * inset;
    const int h = height() - 2 * inset;
    const int half = h / 2;
    upButton->setGeometry(inset, inset, w, half);
    downButton->setGeometry(inset, inset + half, w, h - half);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void UpDown::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void UpDown::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    PlaceButtons();
    update();
}

void UpDown::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    PlaceButtons();
    update();
}
