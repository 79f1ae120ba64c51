#pragma once
// The small command-edit dialog "Редактирование команды": the name and the command line
// of macro editedMacro of the current list, stored with every keystroke; its button
// leads on to the macro editor for the help lines.
#include <QDialog>

class QLabel;
class QPushButton;
class EditField;
class TForm1;

class TFormEditCmd : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEditCmd(TForm1& form, QWidget* parent = nullptr);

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
    TForm1& form;
};
