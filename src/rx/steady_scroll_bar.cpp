#include "rx/steady_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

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
    drawn = CurrentLook();
    everDrawn = true;
    if (underMouse() || pressed) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), PictureAtRest());
}

const QImage& SteadyScrollBar::PictureAtRest() {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // As QScrollBar paints itself with nothing hovered or pressed.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    Picture wanted{
        {drawn, size(), devicePixelRatioF(), option.state, palette().cacheKey(), style()}, {}};
    const auto kept = std::find_if(pictures.begin(), pictures.end(),
                                   [&](const Picture& p) { return p.key == wanted.key; });
    if (kept != pictures.end()) {
        std::rotate(kept, kept + 1, pictures.end());
        return pictures.back().image;
    }
    wanted.image = QImage(size() * wanted.key.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    wanted.image.setDevicePixelRatio(wanted.key.pixelRatio);
    wanted.image.fill(Qt::transparent);
    {
        QPainter painter(&wanted.image);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
    if (pictures.size() == kPicturesKept) {
        pictures.erase(pictures.begin());
    }
    pictures.push_back(std::move(wanted));
    return pictures.back().image;
}

void SteadyScrollBar::mousePressEvent(QMouseEvent* event) {
    pressed = true;
    QScrollBar::mousePressEvent(event);
}

void SteadyScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    pressed = event->buttons() != Qt::NoButton;
}
