// The window's side of the help panel, the housekeeping tick and the plot.
//
// The help panel: a move over one of the thirteen controls with a topic clears the panel
// and starts that control's wait; a move over the other main buttons, the log views or
// the bare panels only clears it. Moves over any other control leave it as it is.
//
// The housekeeping tick, every 10 ms: duties that several parts of the window need done
// regularly, in a fixed order; when and how it rests is Housekeeping's decision
// (help/housekeeping.h). A resize of the command line or the history list, an entry
// appended to the log, the cyclic check box or the periodic mode, and a move that arms a
// dwell slot wake it.
//
// The plot: the log view's context-menu entry and the keyboard shortcut that show it,
// and every completed received packet handed to it with the log view's filter and the
// device's encoding, which its line filter may follow.
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QKeySequence>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/main_window.h"
#include "app/view_steps.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "plot/plot_window.h"
#include "rx/log_stream_view.h"
#include "rx/receive_state.h"
#include "serial/serial_link.h"

namespace {

// Qt delivers a move without a pressed button only to widgets that track the mouse,
// and hands one that a child does not take on to the parents: a panel acts only when
// the pointer is over the panel itself, not over one of its controls.
class HelpMouseMoves : public QObject {
  public:
    explicit HelpMouseMoves(TForm1& owner) : QObject(&owner), form(owner) {
        const std::array<QWidget*, kHoverSlotCount> topics = {
            form.BTConnect,  form.BTRescan,  form.AutoConnect, form.TimeOutAns, form.FiltrLog,
            form.RBManual,   form.RBSel,     form.RBAfterAns,  form.RBPeriod,   form.SendAsReconn,
            form.MainStrCmd, form.AddStrCmd, form.CiklSend};
        for (int k = 1; k <= kHoverSlotCount; ++k) {
            Watch(topics[static_cast<size_t>(k - 1)], k);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{
                 form.EditAllCmd, form.DelList, form.OldCommandsBT, form.ListInc, form.ListDec,
                 form.ButtonReadFile, form.SendStart, form.ButtonSend}) {
            Watch(w, kClears);
        }
        for (QWidget* view : std::initializer_list<QWidget*>{form.MainWindow, form.SecondWindow}) {
            Watch(view, kClears);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) {
                Watch(area->viewport(), kClears);
            }
        }
        for (QWidget* panel :
             std::initializer_list<QWidget*>{form.Panel1, form.MainPanel, form.LogPanel}) {
            Watch(panel, kBarePanel);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseMove) {
            return false;
        }
        const int kind = kinds.value(watched, kNone);
        if (kind == kBarePanel) {
            auto* panel = static_cast<QWidget*>(watched);
            const auto* move = static_cast<QMouseEvent*>(event);
            if (panel->childAt(move->position().toPoint()) == nullptr) {
                form.ClearingMouseMove();
            }
        } else if (kind == kClears) {
            form.ClearingMouseMove();
        } else if (kind > 0) {
            form.HelpControlMouseMove(kind);
        }
        return false;
    }

  private:
    static constexpr int kNone = 0;
    static constexpr int kClears = -1;
    static constexpr int kBarePanel = -2;

    void Watch(QWidget* widget, int kind) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
        kinds.insert(widget, kind);
    }

    TForm1& form;
    QHash<QObject*, int> kinds;
};

// Wakes the tick when the command line or the history list changes its size.
class ResizeWatch : public QObject {
  public:
    explicit ResizeWatch(TForm1& owner) : QObject(&owner), form(owner) {
        form.MainStrCmd->installEventFilter(this);
        form.FastOldCmd->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            form.WakeHousekeeping();
        }
        return false;
    }

  private:
    TForm1& form;
};

// Ticks every 10 ms; a coarse timer serves for that.
void TickEvery10Ms(QTimer& timer) {
    timer.setTimerType(Qt::CoarseTimer);
    timer.start(kHousekeepingTickMs);
}

// Rests until the next second begins: precise, so the clock's new second is not late.
void RestUntilNextSecond(QTimer& timer, qint64 nowMs) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(MsToNextSecond(nowMs));
}

// While the housekeeping tick carries the check, the check's own timer only stands by,
// should the tick ever not come: it is set this far ahead at every check.
constexpr int kCheckStandbyMs = SerialLink::kCheckIntervalMs * 3 / 2;

// The check rides on the first housekeeping tick of each second (one wake-up a second
// for both). A check stopped, or set to another pace, is left alone.
void CarryTheCheck(TForm1& form) {
    QTimer& check = *form.CheckConnect;
    const bool carried = check.isActive() && (check.interval() == SerialLink::kCheckIntervalMs ||
                                              check.interval() == kCheckStandbyMs);
    if (!carried || !form.housekeeping.CheckDue(Env().EpochMs())) {
        return;
    }
    check.start(kCheckStandbyMs);
    form.CheckConnectTimer();
}

// A help topic (or the general text) in the twelve help lines.
void ShowHelpTopic(TForm1& form, HelpTopic topic) {
    const HelpLines& lines = HelpTopicLines(topic);
    for (int i = 1; i <= kHelpLineCount; ++i) {
        form.helpLines[i]->SetCaption(QString::fromUtf8(lines[static_cast<size_t>(i - 1)]));
    }
}

}  // namespace

// ----- Help panel

void ConnectHoverHandlers(TForm1& form) {
    new HelpMouseMoves(form);
}

void TForm1::ClearHelp() {
    for (int i = 1; i <= kHelpLineCount; ++i) {
        helpLines[i]->SetCaption(QString());
    }
}

void TForm1::OutHelpHelp() {
    ShowHelpTopic(*this, HelpTopic::Help);
}

void TForm1::HelpControlMouseMove(int slot) {
    ClearHelp();
    housekeeping.hover.Moved(slot);
    WakeHousekeeping();
}

void TForm1::ClearingMouseMove() {
    ClearHelp();
}

// ----- Housekeeping

void ConnectHousekeeping(TForm1& form) {
    new ResizeWatch(form);
    QObject::connect(form.CustomFunctions, &QTimer::timeout, &form, [&form] {
        form.CustomFunctionsTimer();
        CarryTheCheck(form);
    });
    QObject::connect(form.CiklSend, &QCheckBox::toggled, &form, &TForm1::WakeHousekeeping);
    QObject::connect(form.RBPeriod, &QRadioButton::toggled, &form, &TForm1::WakeHousekeeping);
}

void TForm1::WakeHousekeeping() {
    if (housekeeping.Wake()) {
        TickEvery10Ms(*CustomFunctions);
    }
}

void TForm1::CustomFunctionsTimer() {
    // The history drop-down stays as wide as the command line, also after a resize.
    if (FastOldCmd->width() != MainStrCmd->width()) {
        FastOldCmd->resize(MainStrCmd->width(), FastOldCmd->height());
    }
    // The log's size limit.
    TrimLog();
    // The clock: the local time with seconds, looked up only when a second has passed.
    const qint64 nowMs = Env().EpochMs();
    if (housekeeping.NewSecond(nowMs)) {
        TextTime->SetCaption(Env().Now().toString(QStringLiteral("HH:mm:ss")));
    }
    // A periodic playback stopped at the end of its file starts again once CiklSend is
    // ticked.
    CyclicRestart();
    // The dwell detection: a topic for a control the pointer has rested on.
    for (const int slot : housekeeping.hover.Tick([] { return Env().PointerPos(); })) {
        ShowHelpTopic(*this, TopicOfSlot(slot));
    }

    // With nothing pending, rest until the next second.
    switch (housekeeping.AfterTick(CiklSend->isChecked() && RBPeriod->isChecked(),
                                   CustomFunctions->interval() == kHousekeepingTickMs)) {
        case HousekeepingNext::Keep:
            break;
        case HousekeepingNext::TickEvery10Ms:
            TickEvery10Ms(*CustomFunctions);
            break;
        case HousekeepingNext::RestUntilNextSecond:
            RestUntilNextSecond(*CustomFunctions, nowMs);
            break;
    }
}

// ----- Plot

void ConnectPlot(TForm1& form) {
    auto* show = new QAction(QStringLiteral("Показать график"), &form);
    show->setObjectName(QStringLiteral("ShowPlot"));
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    show->setShortcutContext(Qt::WindowShortcut);
    form.addAction(show);
    form.MainWindow->AddMenuAction(show);
    QObject::connect(show, &QAction::triggered, &form, &TForm1::ShowPlot);
}

void TForm1::ShowPlot() {
    if (Plot == nullptr && MakePlot) {
        Plot = MakePlot();
    }
    if (Plot == nullptr) {
        return;
    }
    Plot->show();
    Plot->raise();
    Plot->activateWindow();
}

void TForm1::FeedPlot(std::string_view packet, DataMode mode) {
    // The packet's own bytes, not its log entry: the entry's time stamp is made of
    // numbers, and its rendering folds line ends.
    if (Plot == nullptr || !Plot->isVisible()) {
        return;
    }
    Plot->SetTextEncoding(state.textEncoding);
    Plot->AddReceivedEntry(packet, mode, Env().EpochMs(), rx->FilterBytes(rx->choices()));
}
