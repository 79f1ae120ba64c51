// The housekeeping tick, every 10 ms: duties that several parts of the window need
// done regularly, in a fixed order.
#include <QListWidget>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"

void TForm1::CustomFunctionsTimer() {
    // The history drop-down stays as wide as the command line, also after a resize.
    if (FastOldCmd->width() != MainStrCmd->width()) {
        FastOldCmd->resize(MainStrCmd->width(), FastOldCmd->height());
    }
    // The log's size limit.
    TrimLog();
    // The clock: the local time with seconds, looked up only when a second has passed.
    const qint64 second = Env().EpochMs() / 1000;
    if (second != clockSecond) {
        clockSecond = second;
        TextTime->SetCaption(Env().Now().toString(QStringLiteral("HH:mm:ss")));
    }
    // A periodic playback stopped at the end of its file starts again once CiklSend is
    // ticked.
    CyclicRestart();
}
