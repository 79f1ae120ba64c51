#pragma once
// The About window: what Quillon is, its version, where it keeps its files and the
// toolkit it runs on.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The frame the two small windows share: a fixed single border with only the system menu
// and the close button, a white client area of the given size, centred on the screen
// whenever shown. Closing only hides it.
class FixedDialog : public QDialog {
    Q_OBJECT
  public:
    FixedDialog(const QString& name, QSize clientSize, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
};

// A picture of the program's resources (":/pictures/...") in a label at its place.
QLabel* MakePicture(QWidget* parent, const char* name, int left, int top, const QString& file);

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
