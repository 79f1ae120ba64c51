// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"
#include "macros/save_window.h"

namespace {

// Changes the user made to the macro library since it was loaded or saved are offered
// for saving before anything of the close runs. "Да" saves and closes, "Нет" closes
// without saving; "Отмена", a failed save, or a prompt closed without an answer keep the
// window open. False when the window must stay open.
bool OfferToSaveMacros(TForm1& form) {
    if (!form.state.macrosChanged || form.Save == nullptr) {
        return true;
    }
    const SaveAnswer answer = form.Save->Ask();
    return answer == SaveAnswer::Yes || answer == SaveAnswer::No;
}

}  // namespace

void TForm1::closeEvent(QCloseEvent* event) {
    if (!state.cancelClose && !OfferToSaveMacros(*this)) {
        state.cancelClose = true;
    }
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
