// The traffic statistics of the statistics panel, the byte totals and the inactivity
// time's spinner.
#include <QPushButton>

#include "app/main_window.h"
#include "platform/static_text.h"
#include "platform/widget_helpers.h"
#include "rx/receive_rules.h"

void TForm1::TimeOutRxClick(bool up) {
    state.rxTimeoutMs = StepRxTimeout(state.rxTimeoutMs, up);
    ShowRxTimeout();
    SetBackground(TimeOutAns, state.rxTimeoutMs != 0 ? QColor(255, 255, 0) : Background(this));
}

void TForm1::ShowRxTimeout() {
    TimeOutAns->SetCaption(QStringLiteral("TimeRX: ") + QString::number(state.rxTimeoutMs));
}

void TForm1::BTClrStatClick() {
    state.minReadGap = 2147483647;
    state.maxReadGap = 0;
    state.sendCount = 0;
    state.readCount = 0;
    MinTimeWait->SetCaption(QStringLiteral("MIN_T_W:  NA"));
    MaxTimeWait->SetCaption(QStringLiteral("MAX_T_W: NA"));
    LRead->SetCaption(QStringLiteral("Read: 0"));
    LSend->SetCaption(QStringLiteral("Send: 0"));
}

void TForm1::ShowByteTotals() {
    StaticText3->SetCaption(
        QStringLiteral("TX: %1 RX: %2").arg(state.txTotalBytes).arg(state.rxTotalBytes));
}
