// Recording the log into a file: one file per run, named after the moment of the first
// start, paused and resumed by the same button, closed when the main window closes.
#include "platform/environment.h"
#include "platform/file_error.h"
#include "rx/receive_state.h"

void ReceiveState::StartOrPauseRecording() {
    if (logToFile) {
        logToFile = false;
        return;
    }
    logToFile = true;
    writeFailureReported = false;
    if (logFileOpen) {
        return;
    }
    const std::string name = LogFileName(Env().Now());
    // An existing file of the same name (an earlier run started in the same second) is
    // continued, never emptied.
    if (!file.Open(name)) {
        // Off before the message, so nothing is logged to a file that is not there while
        // it shows.
        logToFile = false;
        ReportWriteFailure(name);
        return;
    }
    logFileName = name;
    logFileOpen = true;
}

void ReceiveState::CloseLogFile() {
    if (!logFileOpen) {
        return;
    }
    logFileOpen = false;
    logToFile = false;
    // Whatever a reported failure kept gets one more try here; if it fails again the
    // user has already been told.
    const bool alreadyReported = writeFailureReported;
    writeFailureReported = false;
    if (!file.Close() && !alreadyReported) {
        ReportWriteFailure(logFileName);
    }
}

void ReceiveState::ReportWriteFailure(const std::string& name) {
    Env().MessageBox(messageParent,
                     FileErrorText(SystemFailure(file.LastError(), FileAction::Write, name)));
}
