// The main window's receive side: the handlers of the log view, the log file and the
// statistics panel, and the captions they show. The state and the decisions are the
// receive object's (rx/receive_state.h); these only hand it the window's choices and
// draw what it holds.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "app/accessible_names.h"
#include "app/main_window.h"
#include "app/view_steps.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/receive_rules.h"
#include "rx/receive_state.h"
#include "rx/statistics_tooltip.h"
#include "serial/serial_link.h"
#include "serial/serial_port.h"
#include "tx/outgoing_command.h"
#include "tx/send_state.h"

namespace {

const QString kStopLine = QStringLiteral(">>>>>>>>>> STOP <<<<<<<<<<");

// Reports a left click on the watched widget (an edit field has no click event of its own).
class ClickWatcher : public QObject {
  public:
    ClickWatcher(QWidget* watched, std::function<void()> onClick)
        : QObject(watched), onClick(std::move(onClick)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton &&
                widget->rect().contains(mouse->position().toPoint())) {
                onClick();
            }
        }
        return false;
    }

  private:
    std::function<void()> onClick;
};

QString RecordingText(const std::string& name) {
    return QStringLiteral("Лог записывается в файл ") + FromCp1251(name);
}

QString PausedText(const std::string& name) {
    return QStringLiteral("Запись в файл лога приостановлена (") + FromCp1251(name) +
           QStringLiteral(")");
}

// The frozen copy's text: the lines joined by line breaks. The text editor takes the
// line and paragraph separators and the two characters it marks frames with for line
// ends, which the view shows inside their line; in the copy each stands as a character
// that could not be shown, so the copy keeps the view's lines.
QString FrozenText(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n'));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 ||
            u == 0xFDD1) {
            c = QChar::ReplacementCharacter;
        }
    }
    return text;
}

// "Read: n", shown now.
void ShowReadCount(TForm1& form) {
    form.rx->pendingCaptions.readCount = false;
    form.LRead->SetCaption(QStringLiteral("Read: ") + QString::number(form.rx->readCount));
}

// "MIN_T_W:  n" and "MAX_T_W: n"; "NA" for both while no gap was measured since the
// statistics were cleared.
void ShowReadGaps(TForm1& form) {
    const ReceiveState& rx = *form.rx;
    form.rx->pendingCaptions.readGaps = false;
    const bool none = rx.minReadGap == kNoReadGap;
    form.MinTimeWait->SetCaption(QStringLiteral("MIN_T_W:  ") +
                                 (none ? QStringLiteral("NA") : QString::number(rx.minReadGap)));
    form.MaxTimeWait->SetCaption(QStringLiteral("MAX_T_W: ") +
                                 (none ? QStringLiteral("NA") : QString::number(rx.maxReadGap)));
}

}  // namespace

void ConnectReceiveHandlers(TForm1& form) {
    form.rx = new ReceiveState(&form, form.MainWindow, form.RxTimer, &form);
    form.rx->port.descriptor = [&form] {
        return form.PortOpen() ? form.link->Port().Descriptor() : -1;
    };
    form.rx->port.read = [&form](char* buffer, int n) { return form.link->Port().Read(buffer, n); };
    form.rx->port.queuedInput = [&form] {
        form.PortQueuedInput();
        return form.state.comStat.cbInQue;
    };
    form.rx->port.errorCounts = [&form](LineErrorCounts& counts) {
        return form.link->ErrorCounts(counts) == PortResult::Ok;
    };
    form.rx->choices = [&form] {
        return ReceiveChoices{form.state.rxTimeoutMs,       form.DataModeNow(),
                              form.RBAfterAns->isChecked(), form.VisTime->isChecked(),
                              form.FiltrLog->text(),        form.state.textEncoding};
    };
    form.rx->events.packet = [&form](std::string_view packet, DataMode mode) {
        form.FeedPlot(packet, mode);
    };
    form.rx->events.answerComplete = [&form] { form.AfterAnswerStep(); };
    form.rx->events.batchDrawn = [&form] { form.ShowPendingStatistics(); };
    form.rx->events.logOverLimit = [&form] { form.WakeHousekeeping(); };
    form.rx->events.lineErrorsChanged = [&form] { form.ShowStatisticsToolTip(); };
    form.rx->events.recordingPaused = [&form] {
        form.StartLog->setText(QStringLiteral("Go Log"));
        form.STLog->SetCaption(PausedText(form.rx->logFileName));
    };
    form.rx->events.encodingChosen = [&form](TextEncoding encoding) {
        form.state.textEncoding = encoding;
        // The view decodes its lines anew next, which may wrap them into more: the
        // housekeeping tick looks at the size limit after it.
        form.WakeHousekeeping();
    };
    form.rx->ConnectEncodingMenu(form.state.textEncoding);
    form.rx->ConnectPacketMenu();
    form.rx->events.badChecksumCounted = [&form] { form.ShowStatisticsToolTip(); };
    form.rx->tail = [&form] {
        return TypedInDeviceEncoding(form.AddStrCmd->text(), form.DataModeNow(),
                                     form.state.textEncoding);
    };
    QObject::connect(form.RxTimer, &QTimer::timeout, &form, &TForm1::RxTimerTimer);
    QObject::connect(form.TimeOutRx, &UpDown::Clicked, &form, [&form](UpDownDirection direction) {
        form.TimeOutRxClick(direction == UpDownDirection::Up);
    });
    QObject::connect(form.BTClrStat, &QPushButton::clicked, &form, &TForm1::BTClrStatClick);
    QObject::connect(form.BTLog, &QPushButton::clicked, &form, &TForm1::BTLogClick);
    QObject::connect(form.StartStop, &QPushButton::clicked, &form, &TForm1::StartStopClick);
    QObject::connect(form.StartLog, &QPushButton::clicked, &form, &TForm1::StartLogClick);
    QObject::connect(form.FiltrLog, &EditField::FocusLeft, &form, &TForm1::FiltrLogExit);
    new ClickWatcher(form.FiltrLog, [&form] { form.FiltrLogClick(); });
}

// ----- The receive tick and the port

void TForm1::RxTimerTimer() {
    rx->Tick();
}

bool TForm1::CompleteLeftPacket() {
    return rx->CompleteLeftPacket();
}

void TForm1::RxPortChanged() {
    rx->PortChanged();
}

void TForm1::WatchLineErrors() {
    rx->WatchLineErrors();
}

// ----- The log view

std::string TForm1::MakeLogLine(LogDirection direction, const std::string& body) {
    return rx->MakeLogLine(direction, body);
}

bool TForm1::AddLogLine(const std::string& line, bool marked, std::optional<LogEntryRef>* shownAs) {
    return rx->AddLogLine(line, marked, shownAs);
}

void TForm1::MarkLogEntry(LogEntryRef entry) {
    rx->view.Mark(entry);
}

void TForm1::FlushLogView() {
    rx->FlushLogView();
}

void TForm1::TrimLog() {
    rx->TrimLog();
}

void TForm1::BTLogClick() {
    rx->view.Clear();
}

void TForm1::StartStopClick() {
    SecondWindow->clear();
    QScrollBar* bar = MainWindow->verticalScrollBar();
    if (!rx->logPaused) {
        rx->logPaused = true;
        // A view that followed new entries follows them again when it comes back.
        rx->followOnResume = bar->value() == bar->maximum();
        StartStop->setText(QStringLiteral(">"));
        ShowLogPauseState(StartStop, true);
        MainWindow->hide();
        SecondWindow->show();
        // The frozen copy: what the view shows, an empty line and the stop line. It is
        // copied directly, so whatever the user has on the clipboard stays there.
        QStringList lines = rx->view.Lines();
        lines << QString() << kStopLine;
        SecondWindow->setPlainText(FrozenText(lines));
    } else {
        rx->logPaused = false;
        StartStop->setText(QStringLiteral("||"));
        ShowLogPauseState(StartStop, false);
        SecondWindow->hide();
        MainWindow->show();
        if (rx->followOnResume) {
            rx->view.Flush();
            bar->setValue(bar->maximum());
        }
    }
}

void TForm1::FiltrLogClick() {
    SetBackground(FiltrLog, WindowColour());
}

void TForm1::FiltrLogExit() {
    SetBackground(FiltrLog, FiltrLog->text().isEmpty() ? Background(this) : WindowColour());
}

// ----- Recording into the log file

void TForm1::StartLogClick() {
    rx->StartOrPauseRecording();
    if (rx->logToFile) {
        StartLog->setText(QStringLiteral("Pause Log"));
        STLog->SetCaption(RecordingText(rx->logFileName));
    } else if (rx->logFileOpen) {
        StartLog->setText(QStringLiteral("Go Log"));
        STLog->SetCaption(PausedText(rx->logFileName));
    } else {
        StartLog->setText(QStringLiteral("Start Log"));  // the file could not be opened
    }
}

void TForm1::CloseLogFile() {
    rx->CloseLogFile();
}

// ----- The statistics panel and the inactivity time

void TForm1::TimeOutRxClick(bool up) {
    state.rxTimeoutMs = StepRxTimeout(state.rxTimeoutMs, up);
    ShowRxTimeout();
    SetBackground(TimeOutAns, state.rxTimeoutMs != 0 ? NoticeColour() : Background(this));
}

void TForm1::ShowRxTimeout() {
    TimeOutAns->SetCaption(QStringLiteral("TimeRX: ") + QString::number(state.rxTimeoutMs));
    TimeOutRx->SetValue(state.rxTimeoutMs);
}

void TForm1::BTClrStatClick() {
    tx->queue.ClearCounts();
    rx->ClearReadStatistics();
    ShowReadGaps(*this);
    ShowReadCount(*this);
    ShowSendCount();
    ShowStatisticsToolTip();
}

void TForm1::ShowStatisticsToolTip() {
    const std::string errors =
        rx->lineErrors ? LineErrorsToolTip(rx->lineErrors->SinceConnection()) : std::string();
    PStats->setToolTip(QString::fromStdString(
        StatisticsToolTip(errors, tx->queue.givenUpPackets, rx->badChecksums)));
}

void TForm1::ShowPendingStatistics() {
    const ReceiveState::PendingCaptions pending = rx->pendingCaptions;
    if (pending.readCount) {
        ShowReadCount(*this);
    }
    if (pending.readGaps) {
        ShowReadGaps(*this);
    }
    if (pending.byteTotals) {
        ShowByteTotals();
    }
}

void TForm1::ShowSendCount() {
    LSend->SetCaption(QStringLiteral("Send: ") + QString::number(tx->queue.sendCount));
}

void TForm1::ShowByteTotals() {
    rx->pendingCaptions.byteTotals = false;
    StaticText3->SetCaption(
        QStringLiteral("TX: %1 RX: %2").arg(tx->queue.txTotalBytes).arg(rx->rxTotalBytes));
}
