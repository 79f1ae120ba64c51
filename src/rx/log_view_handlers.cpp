// The log view of the main window: composing and filtering entries, the size limit,
// pause and resume, clearing, and the colours of the filter box.
#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "app/accessible_names.h"
#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/log_line.h"
#include "rx/receive_state.h"

namespace {

constexpr int kMaxLogLines = 5000;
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

}  // namespace

void TForm1::ConnectReceiveHandlers() {
    rx = new ReceiveState(*this);
    rx->ConnectEncodingMenu();
    connect(RxTimer, &QTimer::timeout, this, &TForm1::RxTimerTimer);
    connect(TimeOutRx, &UpDown::Clicked, this, [this](UpDownDirection direction) {
        TimeOutRxClick(direction == UpDownDirection::Up);
    });
    connect(BTClrStat, &QPushButton::clicked, this, &TForm1::BTClrStatClick);
    connect(BTLog, &QPushButton::clicked, this, &TForm1::BTLogClick);
    connect(StartStop, &QPushButton::clicked, this, &TForm1::StartStopClick);
    connect(StartLog, &QPushButton::clicked, this, &TForm1::StartLogClick);
    connect(FiltrLog, &EditField::FocusLeft, this, &TForm1::FiltrLogExit);
    new ClickWatcher(FiltrLog, [this] { FiltrLogClick(); });
}

void TForm1::BeginLogLine(std::string& line, LogDirection direction, std::optional<QTime> time) {
    line.clear();
    if (VisTime->isChecked()) {
        AppendTimeStamp(line, direction, time ? *time : Env().Now().time());
    }
}

std::string TForm1::MakeLogLine(LogDirection direction, const std::string& body) {
    std::string line;
    BeginLogLine(line, direction);
    line.append(body);
    return line;
}

bool TForm1::AddLogLine(const std::string& line, bool marked, std::optional<LogEntryRef>* shownAs) {
    if (shownAs != nullptr) {
        shownAs->reset();
    }
    if (!PassesFilter(line, rx->FilterBytes())) {
        return true;
    }
    const LogEntryRef appended = rx->view.Append(line, marked);
    if (shownAs != nullptr) {
        *shownAs = appended;
    }
    rx->ScheduleBatch();
    // The size limit is the housekeeping tick's; it may rest until an entry passes it.
    if (rx->view.LineCount() > kMaxLogLines) {
        WakeHousekeeping();
    }
    return WriteLogFileLine(line);
}

void TForm1::MarkLogEntry(LogEntryRef entry) {
    rx->view.Mark(entry);
}

void TForm1::FlushLogView() {
    // A packet left for later whose tick has passed is completed before the picture.
    // While a tick waits in a message box it stays.
    if (!state.rxBusy) {
        state.rxBusy = true;
        state.rxBusy = !SettleDeferredPacket(WeekMilliseconds(Env().Now()));
    }
    rx->batchTimer.stop();
    rx->sinceBatch.start();
    ShowPendingStatistics();
    rx->view.Draw();
}

void TForm1::TrimLog() {
    if (rx->view.LineCount() > kMaxLogLines) {
        rx->view.Clear();
    }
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
        SecondWindow->setPlainText(lines.join(QLatin1Char('\n')));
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
