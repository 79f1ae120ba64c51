// The log view's choice of the device's text encoding: two entries of its context menu,
// one of them checked, and what a choice changes (the view decodes what it holds anew;
// the filter and the commands sent follow the state).
#include <QAction>

#include "rx/log_stream_view.h"
#include "rx/menu_choices.h"
#include "rx/receive_state.h"

namespace {

constexpr MenuChoice<TextEncoding> kEncodingChoices[] = {
    {TextEncoding::Cp1251, "EncodingCp1251", "Кодировка: Windows-1251"},
    {TextEncoding::Utf8, "EncodingUtf8", "Кодировка: UTF-8"},
};

}  // namespace

void ReceiveState::ConnectEncodingMenu(TextEncoding current) {
    encodingActions = AddMenuChoices(*logView, this, kEncodingChoices, current,
                                     [this](TextEncoding encoding) { SetEncoding(encoding); });
}

void ReceiveState::SetEncoding(TextEncoding encoding) {
    if (events.encodingChosen) {
        events.encodingChosen(encoding);
    }
    logView->SetEncoding(encoding);
    encodingActions[static_cast<size_t>(encoding)]->setChecked(true);
}
