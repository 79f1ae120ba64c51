// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"
#include "macros/save_window.h"
#include "plot/plot_window.h"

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

// The close goes through: the port is released (its exclusive mode undone, so the next
// program can open it), and the plot window closes with the main window instead of
// keeping the program alive on its own.
void EndRun(TForm1& form) {
    form.ClosePort();
    if (form.Plot != nullptr) {
        form.Plot->close();
    }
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
    // The history (only if its file still exists), the log file, the settings. A file
    // error is reported and keeps the window open the first time, the later steps not
    // run, so nothing is lost unseen. A later close does not redo what succeeded,
    // reports what fails again and ends the program, so the user can always quit.
    bool failed = false;
    if (!historySavedAtClose) {
        historySavedAtClose = SaveHistory();
        failed = !historySavedAtClose;
    }
    if (!failed || closeFailedBefore) {
        // No tick comes after the close: a packet left for later is logged first.
        failed = !CompleteLeftPacket() || failed;
        CloseLogFile();
        if (!settingsSavedAtClose) {
            settingsSavedAtClose = SaveSettings();
            failed = failed || !settingsSavedAtClose;
        }
    }
    state.cancelClose = false;
    if (failed && !closeFailedBefore) {
        closeFailedBefore = true;
        event->ignore();
        return;
    }
    EndRun(*this);
    event->accept();
    emit Closed();
}
