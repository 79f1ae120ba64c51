#pragma once
// The open-the-port window: one picture telling the user to open the port first.
#include "app/about_window.h"

class QLabel;

class TOpenPortError : public FixedDialog {
    Q_OBJECT
  public:
    explicit TOpenPortError(QWidget* parent = nullptr);

    QLabel* Image1;
};
