// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"

void TForm1::closeEvent(QCloseEvent* event) {
    if (state.cancelClose) {
        state.cancelClose = false;
        event->ignore();
        return;
    }
    // The history is written back only if its file still exists. A file error keeps the
    // window open the first time, so nothing is lost unseen; the user who closes again
    // has been told, and the program ends (the steps that worked are simply redone).
    if (!SaveHistory() && !closeFailedBefore) {
        closeFailedBefore = true;
        event->ignore();
        return;
    }
    CloseLogFile();
    event->accept();
}
