// Sending right after a connection: with SendAsReconn ticked, every successful connect
// (the user's, and each automatic reopen once its wait has ended) starts the loaded
// command file in the current send mode, or sends the command line once.
#include <QCheckBox>

#include "app/main_window.h"
#include "tx/send_mode_state.h"

void TForm1::PortConnected() {
    // The period timer rests while the port is closed; a send may be due now.
    WakePeriodTimer();
    // Read at each use: the check box has no handler of its own.
    if (SendAsReconn->isChecked()) {
        CheckSendDataAftConnect();
    }
}

void TForm1::CheckSendDataAftConnect() {
    if (modes->fileMode) {
        StartSendCommands();
    } else {
        SendCommandLine();
    }
}
