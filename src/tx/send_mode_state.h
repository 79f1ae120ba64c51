#pragma once
// What the send modes and the command-file playback keep for themselves: the period in
// force, the loaded file's lines and the playback's place in them, the period timer's
// last send, the after-answer step waiting for the line, and the guards of the end
// message. A child object of the window; it reads no widget.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

// The end message of a playback.
inline QString AllCommandsSentText() {
    return QStringLiteral("Все команды отправлены");
}

struct SendModeState : public QObject {
    explicit SendModeState(QObject* parent) : QObject(parent) {
        afterAnswerWait.setSingleShot(true);
        afterAnswerWait.setInterval(1);
        afterAnswerWait.setTimerType(Qt::PreciseTimer);
    }

    // The period that paces periodic sending: PeriodTX's value as it was when its
    // editing last ended, or when the program last set its text; a text that is no
    // number leaves it as it was.
    int32_t period = 1000;

    // The listed lines of the loaded file, as read (OldCmdList shows them): the file is
    // never read again, and the bytes are sent as they stand in it.
    std::vector<std::string> lines;
    // A command file is loaded: the file view replaces the macro grid.
    bool fileMode = false;
    // The line of the file that goes next.
    int32_t playbackIndex = 0;
    // When the period timer last sent, in milliseconds since midnight.
    int32_t lastPeriodSend = 0;
    // Set by every tick of the period timer, cleared by the end message it shows: a
    // playback's end is told once.
    bool doneMessagePending = false;
    // An answer completed while a packet was on its way: the after-answer step runs
    // once the line is free (looked at every millisecond), at most one such step.
    QTimer afterAnswerWait;
    // The after-answer step's end message is open: a packet that arrives meanwhile
    // neither opens a second one nor sends.
    bool endMessageOpen = false;
    // A send of the period timer or the after-answer step is running.
    bool sendingAutomatically = false;
    // Such a send was refused and the user told: the refusals that follow are not told
    // again, since a message box at every period or answer would leave the user no
    // moment to reach the window, nor between packets that go (a file's long lines
    // among short ones). A send by hand, a mode selected or a playback started lets
    // the next refusal be told.
    bool automaticRefusalTold = false;
};

// Marks the sends made while it lives as the send modes' own, not the user's.
class AutomaticSends {
  public:
    explicit AutomaticSends(SendModeState& state)
        : modes(state), before(state.sendingAutomatically) {
        modes.sendingAutomatically = true;
    }
    ~AutomaticSends() { modes.sendingAutomatically = before; }
    AutomaticSends(const AutomaticSends&) = delete;
    AutomaticSends& operator=(const AutomaticSends&) = delete;

  private:
    SendModeState& modes;
    bool before;  // a tick inside another's message box ends as it found it
};
