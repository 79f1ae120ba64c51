// Program entry: the windows in their order, then the event loop until the main window
// closes.
#include <QApplication>
#include <QScreen>

#include "app/app_windows.h"
#include "app/termination.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUpApplication();
    AppWindows windows;
    TForm1& form = windows.Form1;
    // Centred on the screen when first shown.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect frame = form.frameGeometry();
        form.move(screen->availableGeometry().center() -
                  QPoint(frame.width() / 2, frame.height() / 2));
    }
    CloseOnTerminationSignals(form);
    form.show();
    return QApplication::exec();
}
