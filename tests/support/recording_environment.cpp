/*
 * Replaces the clock, waits and dialogs with calls that record what was asked and return without
 * blocking. Each modal call records first and then runs whileModal, so the hook already finds its
 * own entry in the list.
 */
#include "support/recording_environment.h"

#include <QDialog>

RecordingEnvironment::RecordingEnvironment() : clock(QDate(2026, 12, 30), QTime(12, 0, 0, 0)) {
    SetEnvironment(this);
}

RecordingEnvironment::~RecordingEnvironment() {
    SetEnvironment(nullptr);
}

QDateTime RecordingEnvironment::Now() {
    if (onNow) {
        onNow();
    }
    // The elapsed time is added on reading, never stored: Advance(1000) and 500 real milliseconds
    // give clock's start plus 1500.
    return realTime.isValid() ? clock.addMSecs(realTime.elapsed()) : clock;
}

void RecordingEnvironment::Wait(int milliseconds) {
    waits.push_back(milliseconds);
    Advance(milliseconds);
}

void RecordingEnvironment::MessageBox(QWidget*, const QString& text) {
    messages << text;
    if (whileModal) {
        whileModal();
    }
}

void RecordingEnvironment::ShowModal(QDialog& window) {
    modalWindows << window.objectName();
    if (whileModal) {
        whileModal();
    }
}

QString RecordingEnvironment::OpenFileName(QWidget*, const QString& filter) {
    fileFilters << filter;
    if (fileAnswers.empty()) {
        return QString();
    }
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString RecordingEnvironment::SaveFileName(QWidget* parent, const QString& filter) {
    return OpenFileName(parent, filter);
}
