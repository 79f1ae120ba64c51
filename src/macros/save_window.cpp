/*
 * Asks whether to save the macros and hands back one answer. Ask clears the state of an earlier
 * run and blocks in the environment's ShowModal; the button slots run meanwhile and close the
 * dialog through CloseWith, which leaves the answer for Ask to return. Saving the library and
 * keeping the main window open are callbacks, so the prompt knows nothing of either task.
 */
#include "macros/save_window.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "platform/environment.h"

namespace {

constexpr int kSaveWidth = 247;
constexpr int kSaveHeight = 63;

QPushButton* MakeAnswer(QWidget* parent, const char* name, int left, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 32, 75, 25);
    // Enter presses the focused button, not a default one.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TSave::TSave(std::function<bool()> save, std::function<void()> cancel, QWidget* parent)
    : EscapeProofDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      saveLibrary(std::move(save)),
      cancelClose(std::move(cancel)) {
    setObjectName(QStringLiteral("Save"));
    setWindowTitle(QString());
    setFixedSize(kSaveWidth, kSaveHeight);
    Label1 = new QLabel(QStringLiteral("Сохранить изменения  макросов?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, kSaveWidth - 16, 17);
    Label1->setAlignment(Qt::AlignCenter);
    // The 75-pixel buttons at 4, 86 and 168 leave gaps of 7 and end at 243, which keeps the left
    // margin of 4 on the right of the 247-pixel window.
    BTYes = MakeAnswer(this, "BTYes", 4, QStringLiteral("Да"));
    BTNo = MakeAnswer(this, "BTNo", 86, QStringLiteral("Нет"));
    BTCancel = MakeAnswer(this, "BTCancel", 168, QStringLiteral("Отмена"));
    connect(BTYes, &QPushButton::clicked, this, &TSave::BTYesClick);
    connect(BTNo, &QPushButton::clicked, this, &TSave::BTNoClick);
    connect(BTCancel, &QPushButton::clicked, this, &TSave::BTCancelClick);
}

void TSave::BTYesClick() {
    // An empty callback counts as a failed save: saved stays false and the prompt stays open.
    saved = saveLibrary && saveLibrary();
    if (saved) {
        CloseWith(SaveAnswer::Yes);
    }
}

void TSave::BTNoClick() {
    CloseWith(SaveAnswer::No);
}

void TSave::BTCancelClick() {
    CancelClose();
    CloseWith(SaveAnswer::Cancel);
}

void TSave::CancelClose() {
    if (cancelClose) {
        cancelClose();
    }
}

void TSave::CloseWith(SaveAnswer given) {
    // Ask returns this member and not the dialog's result code, so a close that bypasses CloseWith
    // still reads as None.
    answer = given;
    done(static_cast<int>(given));
}

SaveAnswer TSave::Ask() {
    answer = SaveAnswer::None;
    saved = false;
    Env().ShowModal(*this);
    return answer;
}

void TSave::showEvent(QShowEvent* event) {
    // On the screen, not over the window that opened it.
    adjustPosition(nullptr);
    EscapeProofDialog::showEvent(event);
}

bool TSave::event(QEvent* event) {
    // The base class handles the activation first; the focus moves to BTYes afterwards.
    const bool handled = EscapeProofDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return handled;
}

void TSave::FormActivate() {
    BTYes->setFocus(Qt::ActiveWindowFocusReason);
}
