#pragma once
// The macro editor "Редактор макроса": the name, the command line and the twelve help
// lines of macro editedMacro of the current list. There is no OK or Cancel: the name and
// the command line go into the store with every keystroke, the help lines into the main
// window's help panel, from which the caller stores them once the dialog has closed.
#include <array>
#include "app/fixed_dialog.h"

class QKeyEvent;
class QLabel;
class EditField;
class MacroPanel;
class StaticText;

constexpr int kEditorHelpFields = 12;

class TFormEditHelpCmd : public EscapeProofDialog {
    Q_OBJECT
  public:
    // The main window's help panel: its lines 1..12 (element 0 unused), read when the
    // dialog becomes active and shown as the help fields change.
    using HelpPanel = std::array<StaticText*, kEditorHelpFields + 1>;
    TFormEditHelpCmd(MacroPanel& panel, const HelpPanel& helpPanel, QWidget* parent = nullptr);

    QLabel* Label1;
    EditField* CmdName;
    QLabel* Label2;
    EditField* CmdData;
    QLabel* Label3;
    // Help fields Edit1..Edit12, 1-based as their tags: element 0 is unused.
    std::array<EditField*, kEditorHelpFields + 1> helpEdits{};

    // Fills the fields from the store and the help panel; the focus goes to CmdName.
    void FormActivate();
    // The fields take the width the dialog gains or loses against its design width.
    void FormCanResize(int newWidth);
    void CmdNameChange();
    void CmdDataChange();
    // Help field `line` changed: the help panel's line shows it.
    void EditChange(int line);

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The widths recorded at creation, for the resizing rule.
    void FormCreate();
    // The key rule of the field at `position` (CmdName 0, CmdData 1, help fields 2..13);
    // true when the key is consumed.
    bool FieldKeyPress(int position, QKeyEvent& event);
    EditField* FieldAt(int position) const;

    MacroPanel& panel;
    const HelpPanel& helpPanel;
    int createdWidth = 0;
    int createdHelpWidth = 0;
    int createdNameWidth = 0;
    int createdDataWidth = 0;
};
