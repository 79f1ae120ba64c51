#pragma once
// What a screen reader says for the controls whose caption does not say what they are:
// fields without a caption, buttons whose caption is a symbol, the port bar's boxes, the
// log views, the open-the-port picture. Every name is set here, once, when the window
// is built; a label that shows a value carries the value in its name too. The link state
// of the port box is told by its colour and, so that colour is never the only signal, by
// its accessible description; the pause button tells whether the log is paused.
#include <QString>

class QComboBox;
class QPushButton;
class TForm1;
class TOpenPortError;

void SetAccessibleNames(TForm1& form);
void SetAccessibleNames(TOpenPortError& window);

// The state of the link that the port box shows.
enum class LinkState {
    Closed,     // no connection wanted, or the port was closed by the user
    Open,       // connected
    Lost,       // the device went away and is not being reopened
    Reopening,  // the device went away; reopening it has failed so far and goes on
};

// The words for the state, as the port box's accessible description carries them.
QString LinkDescription(LinkState state);

// Colours the port box for the state and describes the state in words, followed by the
// detail when there is one (why a reopen fails, what the driver did not take). The
// description changes only when its words do, so a screen reader is not told the same
// again at every check.
void ShowLinkState(QComboBox* port, LinkState state, const QString& detail = {});

// The pause button says what a press does and, in its description, whether the log is
// paused: its caption ("||" or ">") tells that only to the eye.
void ShowLogPauseState(QPushButton* pause, bool paused);
