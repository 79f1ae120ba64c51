// The housekeeping tick, every 10 ms: duties that several parts of the window need
// done regularly, in a fixed order.
//
// Most of the time none of them has anything to do, so the tick rests: it then runs
// only when the clock's next second begins, and whatever can give a duty work wakes it
// at once (a resize of the command line or the history list, an entry appended to the
// log, the cyclic check box or the periodic mode, a move that arms a dwell slot). While
// a duty has work pending (a dwell slot counting, the cyclic restart in force) it ticks
// every 10 ms, so each duty's effect comes out as the plain 10 ms tick gives it.
#include <QCheckBox>
#include <QEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"

namespace {

constexpr int kTickMs = 10;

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
    timer.start(kTickMs);
}

// Rests until the next second begins: precise, so the clock's new second is not late.
void RestUntilNextSecond(QTimer& timer, qint64 nowMs) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(static_cast<int>(1000 - nowMs % 1000));
}

}  // namespace

void TForm1::ConnectHousekeeping() {
    new ResizeWatch(*this);
    connect(CiklSend, &QCheckBox::toggled, this, &TForm1::WakeHousekeeping);
    connect(RBPeriod, &QRadioButton::toggled, this, &TForm1::WakeHousekeeping);
}

void TForm1::WakeHousekeeping() {
    if (housekeepingResting) {
        housekeepingResting = false;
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
    const qint64 second = nowMs / 1000;
    if (second != clockSecond) {
        clockSecond = second;
        TextTime->SetCaption(Env().Now().toString(QStringLiteral("HH:mm:ss")));
    }
    // A periodic playback stopped at the end of its file starts again once CiklSend is
    // ticked.
    CyclicRestart();
    // The dwell detection: a topic for a control the pointer has rested on.
    for (const int slot : hover.Tick([] { return Env().PointerPos(); })) {
        ShowHelpTopic(TopicOfSlot(slot));
    }

    // With nothing pending, rest until the next second.
    const bool pending = hover.AnyArmed() || (CiklSend->isChecked() && RBPeriod->isChecked());
    if (pending) {
        if (housekeepingResting || CustomFunctions->interval() != kTickMs) {
            housekeepingResting = false;
            TickEvery10Ms(*CustomFunctions);
        }
    } else {
        housekeepingResting = true;
        RestUntilNextSecond(*CustomFunctions, nowMs);
    }
}
