#pragma once
// The open-the-port window: one picture telling the user to open the port first.
#include <QDialog>

class QLabel;

class TOpenPortError : public QDialog {
    Q_OBJECT
public:
    explicit TOpenPortError(QWidget* parent = nullptr);

    QLabel* Image1;
};
