#include "platform/caret_blink.h"

#include <QApplication>
#include <QEvent>

CaretBlinkTimeout::CaretBlinkTimeout(QApplication& application, int blinkForMs)
    : application(application), platformFlashTime(QApplication::cursorFlashTime()) {
    steady.setSingleShot(true);
    steady.setInterval(blinkForMs);
    // A flash time of 0 stops the blink timer of every text field at once; the caret
    // is left shown.
    connect(&steady, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    steady.start();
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
    if (QApplication::cursorFlashTime() != platformFlashTime) {
        QApplication::setCursorFlashTime(platformFlashTime);
    }
    steady.start();
}
