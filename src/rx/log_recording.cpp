// Recording the log into a file: one file per run, named after the moment of the first
// start, paused and resumed by the same button, closed when the main window closes.
#include <QPushButton>

#include "app/main_window.h"
#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "rx/receive_state.h"

namespace {

QString RecordingText(const std::string& name) {
    return QStringLiteral("Лог записывается в файл ") + FromCp1251(name);
}

QString PausedText(const std::string& name) {
    return QStringLiteral("Запись в файл лога приостановлена (") + FromCp1251(name) +
           QStringLiteral(")");
}

}  // namespace

void TForm1::StartLogClick() {
    if (state.logToFile) {
        state.logToFile = false;
        StartLog->setText(QStringLiteral("Go Log"));
        STLog->SetCaption(PausedText(rx->logFileName));
        return;
    }
    state.logToFile = true;
    rx->writeFailureReported = false;
    StartLog->setText(QStringLiteral("Pause Log"));
    if (!state.logFileOpen) {
        const std::string name = LogFileName(Env().Now());
        // An existing file of the same name (an earlier run started in the same second)
        // is continued, never emptied.
        if (!rx->file.Open(name)) {
            // Back to Idle before the message, so nothing is logged to a file that
            // is not there while it shows.
            state.logToFile = false;
            StartLog->setText(QStringLiteral("Start Log"));
            Env().MessageBox(
                this, FileErrorText(SystemFailure(rx->file.LastError(), FileAction::Write, name)));
            return;
        }
        rx->logFileName = name;
        state.logFileOpen = true;
    }
    STLog->SetCaption(RecordingText(rx->logFileName));
}

bool TForm1::WriteLogFileLine(const std::string& line) {
    if (!state.logToFile) {
        return true;
    }
    if (!rx->file.WriteLine(line)) {
        rx->StopRecordingAfterFailure();
        return false;
    }
    return true;
}

void TForm1::ReceiveState::StopRecordingAfterFailure() {
    // Reported once: recording pauses instead of failing again with every entry. What
    // could not be written is kept and goes first when recording resumes.
    form.state.logToFile = false;
    form.StartLog->setText(QStringLiteral("Go Log"));
    form.STLog->SetCaption(PausedText(logFileName));
    writeFailureReported = true;
    Env().MessageBox(
        &form, FileErrorText(SystemFailure(file.LastError(), FileAction::Write, logFileName)));
}

void TForm1::CloseLogFile() {
    if (!state.logFileOpen) {
        return;
    }
    state.logFileOpen = false;
    state.logToFile = false;
    // Whatever a reported failure kept gets one more try here; if it fails
    // again the user has already been told.
    const bool alreadyReported = rx->writeFailureReported;
    rx->writeFailureReported = false;
    if (!rx->file.Close() && !alreadyReported) {
        Env().MessageBox(this, FileErrorText(SystemFailure(rx->file.LastError(), FileAction::Write,
                                                           rx->logFileName)));
    }
}
