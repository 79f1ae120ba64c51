#pragma once
// The open-the-port window: one picture telling the user to open the port first.
#include "app/fixed_dialog.h"

class QLabel;

class TOpenPortError : public FixedDialog {
    Q_OBJECT
  public:
    explicit TOpenPortError(QWidget* parent = nullptr);

    QLabel* Image1;
};
