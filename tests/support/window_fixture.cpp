#include "support/window_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

void ProgramUnderTest::ConnectTo(const std::string& portName) {
    form.ComPort->setEditText(QString::fromStdString(portName));
    // A real click, so the button's wiring to its handler is part of every connect.
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
}
