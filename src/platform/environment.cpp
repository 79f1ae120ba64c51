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

QDateTime SystemEnvironment::Now() {
    return QDateTime::currentDateTime();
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

QPoint SystemEnvironment::PointerPos() {
    return QCursor::pos();
}
