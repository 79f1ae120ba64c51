// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"

void TForm1::closeEvent(QCloseEvent* event) {
    if (state.cancelClose) {
        state.cancelClose = false;
        event->ignore();
        return;
    }
    // [history save]
    // [log file close]
    event->accept();
}
