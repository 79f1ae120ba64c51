#pragma once
// The About window: what Quillon is, its version, where it keeps its files and the
// toolkit it runs on.
#include "app/fixed_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TInfo : public FixedDialog {
    Q_OBJECT
  public:
    explicit TInfo(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image4;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLineEdit* Edit1;
    QLineEdit* Edit3;
    QLineEdit* Edit2;
    QLabel* StaticText1;
    QPushButton* Button1;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Every time the window becomes active no detail field keeps the focus.
    void FormActivate();
    // Fills the details that can change during the run: the working folder and the date.
    void ShowDetails();
};
