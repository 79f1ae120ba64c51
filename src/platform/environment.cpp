#include "platform/environment.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace {
Environment* installed = nullptr;
}

Environment& Env() {
    static SystemEnvironment system;
    return installed != nullptr ? *installed : system;
}

void SetEnvironment(Environment* environment) {
    installed = environment;
}

LocalTimeCache::LocalTimeCache(std::function<int(qint64)> offsetAt)
    : offsetAt(std::move(offsetAt)) {}

QDateTime LocalTimeCache::At(qint64 epochMs) {
    constexpr qint64 kMinuteMs = 60000;
    const qint64 at = epochMs >= 0 ? epochMs / kMinuteMs : -((-epochMs - 1) / kMinuteMs) - 1;
    if (at != minute) {
        minute = at;
        offset = offsetAt(epochMs);
    }
    return QDateTime::fromMSecsSinceEpoch(epochMs, Qt::OffsetFromUTC, offset);
}

int LocalTimeCache::SystemUtcOffsetAt(qint64 epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs).offsetFromUtc();
}

QDateTime SystemEnvironment::Now() {
    // Asking for local time directly re-reads the time zone file on every call, and the
    // receive tick asks every millisecond.
    return localTime.At(QDateTime::currentMSecsSinceEpoch());
}

qint64 SystemEnvironment::EpochMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

void SystemEnvironment::Wait(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SystemEnvironment::MessageBox(QWidget* parent, const QString& text) {
    // Like the classic message box: the application's name as caption, one OK button.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void SystemEnvironment::ShowModal(QDialog& window) {
    window.exec();
}

QString SystemEnvironment::OpenFileName(QWidget* parent, const QString& filter) {
    // It starts in the current folder, where the program keeps its files.
    return QFileDialog::getOpenFileName(parent, QString(), QDir::currentPath(), filter);
}

QString SystemEnvironment::SaveFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, QString(), QDir::currentPath(), filter);
}

QPoint SystemEnvironment::PointerPos() {
    return QCursor::pos();
}
