#pragma once
// What the send side of the main window keeps for itself: the history of sent commands,
// the key and focus handling of the two drop-down lists (the history under the command
// line, the checksum templates under the tail), and the send queue that moves packets
// onto the line (tx/send_queue.h). A child object of the window.
#include <QObject>

#include "app/main_window.h"
#include "tx/history.h"
#include "tx/send_queue.h"

class QListWidget;

struct TForm1::SendState : public QObject {
    explicit SendState(TForm1& form);

    // Routes the lists' key presses, key releases and focus losses to their handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm1& form;
    History history;

    SendQueue queue;

  private:
    // The watched lists, kept here: the window's own members are not read by events
    // that arrive while the window is being destroyed.
    QListWidget* historyList;
    QListWidget* templateList;
};
