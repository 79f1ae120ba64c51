#include "support/window_fixture.h"

#include <QComboBox>

void ProgramUnderTest::ConnectTo(const std::string& portName) {
    form.ComPort->setEditText(QString::fromStdString(portName));
    form.BTConnectClick();
}
