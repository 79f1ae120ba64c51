// The shut-down sequence: runs when the main window is asked to close.
#include <QCloseEvent>

#include "app/main_window.h"
#include "app/view_steps.h"
#include "macros/save_window.h"
#include "plot/plot_window.h"
#include "tx/history.h"
#include "tx/send_state.h"

namespace {

// Changes the user made to the macro library since it was loaded or saved are offered
// for saving. "Да" saves and closes, "Нет" closes without saving; "Отмена", a failed
// save, or a prompt closed without an answer keep the window open. False when the
// window must stay open.
bool OfferToSaveMacros(TForm1& form) {
    if (!form.macroPanel.macrosChanged || form.Save == nullptr) {
        return true;
    }
    const SaveAnswer answer = form.Save->Ask();
    return answer == SaveAnswer::Yes || answer == SaveAnswer::No;
}

// The close goes through: the log file is closed, the port released (its exclusive
// mode undone, so the next program can open it), and the plot window closes with the
// main window instead of keeping the program alive on its own.
void EndRun(TForm1& form) {
    form.CloseLogFile();
    form.ClosePort();
    if (form.Plot != nullptr) {
        form.Plot->close();
    }
}

// What the close writes without asking anything, before the save prompt, so that a
// session end that kills the program while the prompt waits (or an X server that goes
// away meanwhile) loses only the macro edits: the history (only if its file still
// exists), the packet left for later into the log file (no tick comes after the close),
// the settings and their companion file. False when a write failed (reported);
// stopAtFailure ends the writes at a failed history.
bool WriteWhatNeedsNoAnswer(TForm1& form, bool stopAtFailure) {
    bool ok = true;
    const std::string history = EncodeHistory(form.tx->history);
    if (history != form.files.historyWrittenAtClose) {
        ok = SaveHistory(form);
        if (ok) {
            form.files.historyWrittenAtClose = history;
        } else if (stopAtFailure) {
            return false;
        }
    }
    ok = form.CompleteLeftPacket() && ok;
    ok = SaveSettings(form) && ok;
    return ok;
}

}  // namespace

void TForm1::closeEvent(QCloseEvent* event) {
    if (state.cancelClose) {
        state.cancelClose = false;
        event->ignore();
        return;
    }
    // A file error keeps the window open the first time, so nothing is lost unseen. A
    // later close writes again what may have changed since (the history only if it
    // did), reports what fails again and goes on, so the user can always quit.
    if (!WriteWhatNeedsNoAnswer(*this, !files.closeFailedBefore) && !files.closeFailedBefore) {
        files.closeFailedBefore = true;
        event->ignore();
        return;
    }
    const bool closes = OfferToSaveMacros(*this);
    state.cancelClose = false;
    if (!closes) {
        event->ignore();
        return;
    }
    EndRun(*this);
    event->accept();
    emit Closed();
}
