#include "app/app_windows.h"

#include <QApplication>

#include "platform/widget_helpers.h"

AppWindows::AppWindows() {
    Form1.Info = &Info;
    Form1.OpenPortError = &OpenPortError;
}

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral("1.09"));
    // The design font: the desktop's sans-serif at 11 pixels (8 points at 96 dpi).
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(PointsToPixels(8));
    QApplication::setFont(font);
}
