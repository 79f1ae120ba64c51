#pragma once
// What the send modes and the command-file playback keep for themselves: the period in
// force, the lines of the loaded file as they were read, the after-answer step waiting
// for the line, and the guard of its end message. A child object of the window.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window.h"

// The end message of a playback.
inline QString AllCommandsSentText() {
    return QStringLiteral("Все команды отправлены");
}

struct TForm1::SendModeState : public QObject {
    explicit SendModeState(TForm1& form);

    // The period that paces periodic sending: PeriodTX's value as it was when its
    // editing last ended, or when the program last set its text; a text that is no
    // number leaves it as it was.
    int32_t period = 1000;

    // The listed lines of the loaded file, as read (OldCmdList shows them): the file is
    // never read again, and the bytes are sent as they stand in it.
    std::vector<std::string> lines;
    // An answer completed while a packet was on its way: the after-answer step runs
    // once the line is free (looked at every millisecond), at most one such step.
    QTimer afterAnswerWait;
    // The after-answer step's end message is open: a packet that arrives meanwhile
    // neither opens a second one nor sends.
    bool endMessageOpen = false;
};
