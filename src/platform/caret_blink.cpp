#include "platform/caret_blink.h"

#include <QApplication>
#include <QEvent>

CaretBlinkTimeout::CaretBlinkTimeout(QApplication& application, int blinkForMs)
    : application(application),
      platformFlashTime(QApplication::cursorFlashTime()),
      blinkForMs(blinkForMs) {
    steady.setSingleShot(true);
    connect(&steady, &QTimer::timeout, this, [this] {
        const qint64 left = this->blinkForMs - sinceActivity.elapsed();
        if (left > 0) {
            steady.start(static_cast<int>(left));
            return;
        }
        // A flash time of 0 stops the blink timer of every text field at once; the
        // caret is left shown.
        blinking = false;
        QApplication::setCursorFlashTime(0);
    });
    sinceActivity.start();
    steady.start(blinkForMs);
    application.installEventFilter(this);
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
    application.removeEventFilter(this);
    QApplication::setCursorFlashTime(platformFlashTime);
}

bool CaretBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
        case QEvent::InputMethod:
            Resume();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::Resume() {
    // While it blinks, a key only moves the end: the timer, when it comes, waits out the
    // rest. Every key passes here before it reaches its widget.
    sinceActivity.start();
    if (blinking) {
        return;
    }
    blinking = true;
    QApplication::setCursorFlashTime(platformFlashTime);
    steady.start(blinkForMs);
}
