#pragma once
// Shift+F10 opens the context menu of the focused control, as the Menu key does: the
// desktops' convention for keyboards without a Menu key. One filter for the whole
// application, so every control with a context menu has it.
#include <QObject>

class QKeyEvent;
class QWidget;

// True for Shift+F10 (the Menu key Qt handles itself).
bool IsContextMenuKey(const QKeyEvent& event);

// The widget whose context menu a key on widget opens: an editable combo box's text field,
// whose menu a right click on the text opens too; otherwise the widget itself.
QWidget* ContextMenuTarget(QWidget* widget);

// Asks target for its context menu as the keyboard does: at its text cursor, or at its
// middle when it has none.
void RequestContextMenu(QWidget* target);

class ContextMenuKey : public QObject {
  public:
    // Watches the keys of every window of the application, for as long as it lives.
    explicit ContextMenuKey(QObject* application);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
