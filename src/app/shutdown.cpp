// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"

void TForm1::closeEvent(QCloseEvent* event) {
    if (state.cancelClose) {
        state.cancelClose = false;
        event->ignore();
        return;
    }
    // The history, written back only if its file still exists; on a file error the
    // window stays open.
    if (!SaveHistory()) {
        event->ignore();
        return;
    }
    CloseLogFile();
    event->accept();
}
