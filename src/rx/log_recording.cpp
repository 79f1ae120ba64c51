// Recording the log into a file: one file per run, named after the moment of the first
// start, paused and resumed by the same button, closed when the main window closes.
#include <sys/stat.h>

#include <QTimer>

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
    FileError failure = SystemFailure(file.LastError(), FileAction::Write, name);
    // A named pipe or a device under the name (or behind a link) is named as such: the
    // system's text alone ("No such device or address") does not tell why.
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0) {
        failure.kind = KindOfMode(status.st_mode);
    }
    // The message's own event loop goes on receiving, as the timers tick on in a message
    // box. Qt fires no timer inside its own timeout, and the failure most often comes
    // from the receive timer's tick: another timer stands in for it meanwhile, so the
    // port is read and nothing a fast device sends is lost at the driver.
    QTimer standIn;
    if (PortOpen()) {
        standIn.setTimerType(Qt::PreciseTimer);
        standIn.setInterval(rxTimer->interval());
        QObject::connect(&standIn, &QTimer::timeout, this, [this] { Tick(); });
        standIn.start();
    }
    Env().MessageBox(messageParent, FileErrorText(failure));
}
