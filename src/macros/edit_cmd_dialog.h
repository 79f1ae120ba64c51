#pragma once
// The small command-edit dialog "Редактирование команды": the name and the command line
// of the panel's edited macro of the current list, stored with every keystroke; its button
// leads on to the macro editor for the help lines.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class EditField;
class MacroPanel;

class TFormEditCmd : public QDialog {
    Q_OBJECT
  public:
    // openEditor opens the macro editor for the edited macro (the window's step, which
    // also stores the help lines it leaves on the panel).
    TFormEditCmd(MacroPanel& panel, std::function<void()> openEditor, QWidget* parent = nullptr);

    QLabel* Label1;
    EditField* CmdName;
    QLabel* Label2;
    EditField* CmdData;
    QPushButton* Button1;

    // Fills both fields from the store.
    void FormActivate();
    void CmdNameChange();
    void CmdDataChange();
    // Closes this dialog and opens the macro editor in its place.
    void Button1Click();

  protected:
    bool event(QEvent* event) override;

  private:
    MacroPanel& panel;
    std::function<void()> openEditor;
};
