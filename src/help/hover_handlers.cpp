// The help panel's mouse-move handling: a move over one of the thirteen controls with a
// topic clears the panel and starts that control's wait; a move over the other main
// buttons, the log views or the bare panels only clears it. Moves over any other
// control leave the panel as it is.
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"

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

}  // namespace

void TForm1::ConnectHoverHandlers() {
    new HelpMouseMoves(*this);
}

void TForm1::ClearHelp() {
    for (int i = 1; i <= kHelpLineCount; ++i) {
        helpLines[i]->SetCaption(QString());
    }
}

void TForm1::ShowHelpTopic(HelpTopic topic) {
    const HelpLines& lines = HelpTopicLines(topic);
    for (int i = 1; i <= kHelpLineCount; ++i) {
        helpLines[i]->SetCaption(QString::fromUtf8(lines[static_cast<size_t>(i - 1)]));
    }
}

void TForm1::OutHelpHelp() {
    ShowHelpTopic(HelpTopic::Help);
}

void TForm1::HelpControlMouseMove(int slot) {
    ClearHelp();
    hover.Moved(slot);
    WakeHousekeeping();
}

void TForm1::ClearingMouseMove() {
    ClearHelp();
}
