#include "support/window_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "macros/macro_store.h"

void PutMacroLibrary(const TempWorkDir& folder) {
    MacroStore library;
    library.ResetAll();
    WriteFileBytes(folder.File(kMacroFileName), library.FileBytes());
}

void ProgramUnderTest::ConnectTo(const std::string& portName) {
    form.ComPort->setEditText(QString::fromStdString(portName));
    // A real click, so the button's wiring to its handler is part of every connect.
    QTest::mouseClick(form.BTConnect, Qt::LeftButton);
}
