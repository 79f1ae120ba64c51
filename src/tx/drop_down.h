#pragma once
// A hidden list under an edit field, called up to pick a text for the field: the history
// under the command line and the checksum templates under the tail behave alike.
#include <QObject>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QListWidget;

// Routes a drop-down list's key presses, key releases and the loss of its focus to the
// handlers given. A child of the list, so it goes with it.
class DropDownEvents : public QObject {
  public:
    struct Handlers {
        std::function<bool(QKeyEvent&)> keyPress;  // true when it consumes the key
        std::function<void(QKeyEvent&)> keyRelease;
        std::function<void()> left;  // the list lost the focus
    };
    DropDownEvents(QListWidget* list, Handlers handlers);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handlers handlers;
};

// Shows the list above its neighbours and gives it the keyboard focus.
void ShowDropDown(QListWidget* list);
// Hides a visible list, shows a hidden one.
void ToggleDropDown(QListWidget* list);
// Enter with an entry selected puts the entry into the field; Enter and Esc close the
// list and give the focus back to the field. Returns whether the key was consumed;
// navigation keys select the entry they move to, as in a list box; other keys act as
// usual in a list.
bool DropDownKeyPress(QListWidget* list, QLineEdit* field, const QKeyEvent& event);

bool IsEnterKey(const QKeyEvent& event);
