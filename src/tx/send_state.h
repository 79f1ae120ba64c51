#pragma once
// What the send side keeps: the history of sent commands and the send queue that moves
// packets onto the line (tx/send_queue.h). A child object of the window; it reads no
// widget.
#include <QObject>
#include <utility>

#include "tx/history.h"
#include "tx/send_queue.h"

struct SendState : public QObject {
    SendState(SendSeams seams, QObject* parent) : QObject(parent), queue(std::move(seams)) {}

    History history;
    SendQueue queue;
};
