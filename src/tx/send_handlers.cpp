// Connects the controls of sending to their handlers.
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "tx/send_state.h"

void TForm1::ConnectSendHandlers() {
    // Also takes the key and focus events of the two drop-down lists.
    tx = new SendState(*this);

    connect(ButtonSend, &QPushButton::clicked, this, &TForm1::ButtonSendClick);
    MainStrCmd->keyPressHandler = [this](QKeyEvent& e) { return MainStrCmdKeyPress(e); };
    connect(MainStrCmd, &EditField::KeyReleased, this,
            [this](QKeyEvent* e) { MainStrCmdKeyUp(*e); });

    AddStrCmd->keyPressHandler = [this](QKeyEvent& e) { return AddStrCmdKeyPress(e); };
    connect(AddStrCmd, &EditField::KeyReleased, this, [this](QKeyEvent* e) { AddStrCmdKeyUp(*e); });
    // A radio button's handler runs whenever it becomes selected, by the user or by code.
    connect(RBASCII, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            RBASCIIClick();
        }
    });
    connect(RBHEX, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            RBHEXClick();
        }
    });

    connect(Str1, &StaticText::Clicked, this, &TForm1::Str1Click);
    connect(Str2, &StaticText::Clicked, this, &TForm1::Str2Click);
    ConnectSendModeHandlers();
}
