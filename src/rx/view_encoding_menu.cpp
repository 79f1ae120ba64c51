// The log view's choice of the device's text encoding: two entries of its context menu,
// one of them checked, and what a choice changes (the view decodes what it holds anew;
// the filter and the commands sent follow the state).
#include <QAction>
#include <QActionGroup>

#include "rx/log_stream_view.h"
#include "rx/receive_state.h"

namespace {

struct EncodingChoice {
    TextEncoding encoding;
    const char* objectName;
    const char* text;  // UTF-8
};
constexpr EncodingChoice kEncodingChoices[] = {
    {TextEncoding::Cp1251, "EncodingCp1251", "Кодировка: Windows-1251"},
    {TextEncoding::Utf8, "EncodingUtf8", "Кодировка: UTF-8"},
};

}  // namespace

void ReceiveState::ConnectEncodingMenu(TextEncoding current) {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const EncodingChoice& choice : kEncodingChoices) {
        auto* action = new QAction(QString::fromUtf8(choice.text), group);
        action->setObjectName(QString::fromLatin1(choice.objectName));
        action->setCheckable(true);
        action->setChecked(choice.encoding == current);
        logView->AddMenuAction(action);
        encodingActions[static_cast<size_t>(choice.encoding)] = action;
        const TextEncoding encoding = choice.encoding;
        QObject::connect(action, &QAction::triggered, this,
                         [this, encoding] { SetEncoding(encoding); });
    }
    // The window's other entries follow, apart from these two.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    logView->AddMenuAction(separator);
}

void ReceiveState::SetEncoding(TextEncoding encoding) {
    if (events.encodingChosen) {
        events.encodingChosen(encoding);
    }
    logView->SetEncoding(encoding);
    encodingActions[static_cast<size_t>(encoding)]->setChecked(true);
}
