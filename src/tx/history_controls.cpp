// The history's drop-down list under the command line, and the steps that load and save
// its file at start-up and shut-down.
#include <QKeyEvent>
#include <QListWidget>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/text_codec.h"
#include "tx/drop_down.h"
#include "tx/history_file.h"
#include "tx/send_state.h"

void TForm1::ReadOldCmd() {
    FastOldCmd->clear();
    for (const std::string& entry : tx->history.Listed()) {
        FastOldCmd->addItem(FromCp1251(entry));
    }
}

void TForm1::OpenHistoryDropDown() {
    ReadOldCmd();
    ShowDropDown(FastOldCmd);
}

void TForm1::Str1Click() {
    ReadOldCmd();
    ToggleDropDown(FastOldCmd);
}

bool TForm1::FastOldCmdKeyPress(QKeyEvent& event) {
    // Taking an entry only fills the command line; nothing is sent.
    return DropDownKeyPress(FastOldCmd, MainStrCmd, event);
}

void TForm1::FastOldCmdKeyUp(QKeyEvent&) {
    // Releasing a key in the history list does nothing.
}

void TForm1::FastOldCmdExit() {
    FastOldCmd->hide();
}

bool TForm1::LoadHistory() {
    const FileError failure = LoadHistoryFile(kHistoryFileName, tx->history);
    historyLoad.Record(failure);
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return false;
    }
    ReadOldCmd();
    return true;
}

bool TForm1::SaveHistory() {
    // A file that was not loaded holds what this run never saw: it is left as it is.
    if (!historyLoad.MayWriteBack()) {
        return true;
    }
    const FileError failure = SaveHistoryFile(kHistoryFileName, tx->history);
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return false;
    }
    return true;
}
