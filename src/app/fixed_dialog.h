#pragma once
// What the program's small windows share: their frame, their pictures, and the
// resources the pictures come from.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QShowEvent;

// Registers the pictures compiled into the program (safe to call more than once).
void RegisterResources();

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

// A dialog that Esc leaves open: only its own controls and the title bar close it.
class EscapeProofDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A picture of the program's resources (":/pictures/...") in a label at its place, its
// size the picture's. The picture is decoded when the window shows and let go when it
// hides, so the label holds none while its window is closed.
QLabel* MakePicture(QWidget* parent, const char* name, int left, int top, const QString& file);
