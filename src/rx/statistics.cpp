// The traffic statistics of the statistics panel, the byte totals and the inactivity
// time's spinner.
#include <QFrame>
#include <QPushButton>

#include "app/main_window.h"
#include "platform/colours.h"
#include "platform/static_text.h"
#include "platform/widget_helpers.h"
#include "rx/receive_rules.h"
#include "rx/receive_state.h"
#include "rx/statistics_tooltip.h"
#include "serial/line_errors.h"
#include "tx/send_state.h"

void TForm1::TimeOutRxClick(bool up) {
    state.rxTimeoutMs = StepRxTimeout(state.rxTimeoutMs, up);
    ShowRxTimeout();
    SetBackground(TimeOutAns, state.rxTimeoutMs != 0 ? NoticeColour() : Background(this));
}

void TForm1::ShowRxTimeout() {
    TimeOutAns->SetCaption(QStringLiteral("TimeRX: ") + QString::number(state.rxTimeoutMs));
}

void TForm1::BTClrStatClick() {
    state.minReadGap = kNoReadGap;
    state.maxReadGap = 0;
    state.readCount = 0;
    tx->queue.ClearCounts();
    ShowReadGaps();
    ShowReadCount();
    ShowSendCount();
    ShowStatisticsToolTip();
}

void TForm1::ShowStatisticsToolTip() {
    const std::string errors =
        lineErrors ? LineErrorsToolTip(lineErrors->SinceConnection()) : std::string();
    PStats->setToolTip(QString::fromStdString(StatisticsToolTip(errors, tx->queue.givenUpPackets)));
}

void TForm1::ShowPendingStatistics() {
    const ReceiveState::PendingCaptions pending = rx->pendingCaptions;
    if (pending.readCount) {
        ShowReadCount();
    }
    if (pending.readGaps) {
        ShowReadGaps();
    }
    if (pending.byteTotals) {
        ShowByteTotals();
    }
}

void TForm1::ShowSendCount() {
    LSend->SetCaption(QStringLiteral("Send: ") + QString::number(tx->queue.sendCount));
}

void TForm1::ShowReadCount() {
    rx->pendingCaptions.readCount = false;
    LRead->SetCaption(QStringLiteral("Read: ") + QString::number(state.readCount));
}

void TForm1::ShowReadGaps() {
    // No gap measured since the statistics were cleared: "NA".
    rx->pendingCaptions.readGaps = false;
    const bool none = state.minReadGap == kNoReadGap;
    MinTimeWait->SetCaption(QStringLiteral("MIN_T_W:  ") +
                            (none ? QStringLiteral("NA") : QString::number(state.minReadGap)));
    MaxTimeWait->SetCaption(QStringLiteral("MAX_T_W: ") +
                            (none ? QStringLiteral("NA") : QString::number(state.maxReadGap)));
}

void TForm1::ShowByteTotals() {
    rx->pendingCaptions.byteTotals = false;
    StaticText3->SetCaption(
        QStringLiteral("TX: %1 RX: %2").arg(tx->queue.txTotalBytes).arg(state.rxTotalBytes));
}
