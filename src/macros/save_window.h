#pragma once
// The save prompt: "Сохранить изменения  макросов?" with "Да", "Нет" and "Отмена". A fixed
// window with an empty title and no title-bar buttons, centred on the screen. Esc does
// nothing; "Да" closes it only once the library has been saved.
#include <functional>

#include "app/fixed_dialog.h"

class QLabel;
class QPushButton;

// The answer the prompt was closed with: None while it is open, and when something else
// than its buttons closed it (the window manager); a caller treats that as "Отмена".
enum class SaveAnswer { None, Yes, No, Cancel };

class TSave : public EscapeProofDialog {
    Q_OBJECT
  public:
    // saveLibrary saves the whole library and tells whether it succeeded (a failure has
    // been reported); cancelClose asks the main window to stay open.
    TSave(std::function<bool()> saveLibrary, std::function<void()> cancelClose,
          QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* BTYes;
    QPushButton* BTNo;
    QPushButton* BTCancel;

    // Saves the whole library (saveLibrary) and closes the prompt when the save
    // succeeded; a failed save has been reported and leaves the prompt open, so the user
    // can try again or answer otherwise.
    void BTYesClick();
    void BTNoClick();
    // Asks the main window to stay open (cancelClose), then closes the prompt.
    void BTCancelClick();
    void CancelClose();

    // Shows the prompt modally (through the environment) and returns the answer given.
    SaveAnswer Ask();
    // The answer of the latest Ask.
    SaveAnswer Answer() const { return answer; }
    // Whether a "Да" of the latest Ask saved the library.
    bool Saved() const { return saved; }

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // "Да" takes the focus each time the prompt becomes active.
    void FormActivate();
    void CloseWith(SaveAnswer given);

    std::function<bool()> saveLibrary;
    std::function<void()> cancelClose;
    SaveAnswer answer = SaveAnswer::None;
    bool saved = false;
};
