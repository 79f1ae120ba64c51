#include "rx/steady_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() <= minimum(), value() >= maximum()};
}

void SteadyScrollBar::SetRange(int maximum, int pageStep, bool follow) {
    holding = true;
    setPageStep(pageStep);
    setRange(0, maximum);
    if (follow) {
        setValue(maximum);
    }
    holding = false;
    sliderChange(SliderValueChange);
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    if (holding) {
        return;
    }
    // Orientation changes and anything before the first paint go the usual way.
    if (change == SliderOrientationChange || !everDrawn || CurrentLook() != drawn) {
        QScrollBar::sliderChange(change);
    }
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    drawn = CurrentLook();
    everDrawn = true;
}
