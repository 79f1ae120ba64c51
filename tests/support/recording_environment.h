#pragma once
// The environment tests install: it records every message box, modal window and wait,
// answers file dialogs from a queue, and keeps a clock that moves only when told (or by
// the waits the program asks for), unless a test lets it follow real time. Installed for
// its lifetime.
#include <QDateTime>
#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/environment.h"

class RecordingEnvironment : public Environment {
  public:
    RecordingEnvironment();
    ~RecordingEnvironment() override;

    QDateTime Now() override;
    qint64 EpochMs() override { return Now().toMSecsSinceEpoch(); }
    void Wait(int milliseconds) override;
    void MessageBox(QWidget* parent, const QString& text) override;
    void ShowModal(QDialog& window) override;
    QString OpenFileName(QWidget* parent, const QString& filter) override;
    // Answers from the same queue as the file-open dialog.
    QString SaveFileName(QWidget* parent, const QString& filter) override;
    QPoint PointerPos() override { return pointer; }

    // The clock; starts on a fixed Wednesday noon.
    QDateTime clock;
    void Advance(int milliseconds) { clock = clock.addMSecs(milliseconds); }
    // From now on the clock also moves with real time, for tests of what the program's
    // own timers do on a running event loop; Advance still moves it on beyond that.
    void FollowRealTime() { realTime.start(); }

    QStringList messages;             // texts of the message boxes, in order
    QStringList modalWindows;         // object names of the windows shown modally
    std::vector<int> waits;           // every blocking wait asked for, in ms
    std::deque<QString> fileAnswers;  // answers of the file dialog; empty means cancel
    QStringList fileFilters;
    QPoint pointer;

    // Runs while a message box or a modal window is "open", as the nested event loop
    // would run timers and clicks meanwhile.
    std::function<void()> whileModal;
    // Runs at every reading of the clock, before it is read: for a device that must
    // answer at a precise step of what the program does.
    std::function<void()> onNow;

  private:
    QElapsedTimer realTime;  // valid once the clock follows real time
};
