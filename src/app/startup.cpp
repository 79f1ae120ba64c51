// The start-up sequence, run once when the main window is created, before it is first
// shown. Nothing here opens the port.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "app/view_steps.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/whole_file.h"
#include "platform/widget_helpers.h"
#include "tx/history_file.h"

void TForm1::FormCreate() {
    // Statistics and their captions, as a reset of the statistics leaves them.
    BTClrStatClick();

    // The arrow labels beside the command line and the tail.
    for (StaticText* arrow : {Str1, Str2}) {
        arrow->SetCaption(QString(QChar(0x2193)));
    }

    SetBackground(FiltrLog, ButtonFaceColour());

    state.rxTimeoutMs = 0;
    state.logFontSize = kDesignFontPoints;  // the log view's font size, in points

    MainWindow->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{MainWindow, MainStrCmd, AddStrCmd, FastOldCmd,
                                                      LBTail, CBLists}) {
        SetBackground(w, ButtonFaceColour());
    }

    state.cancelClose = false;

    // The places the layout starts from, before any resize: the help lines and the macro
    // grid are still at their design places too, so they are taken with the rest.
    CaptureInitialLayout(*this);

    // Control arrays: the tag of each control is its index.
    for (int i = 1; i <= kMacroCount; ++i) {
        SetTag(macroButtons[i], i);
        SetTag(macroEdits[i], i);
    }
    for (int i = 1; i <= kHelpLineCount; ++i) {
        SetTag(helpLines[i], i);
    }

    BTConnect->setFocus();

    ShowRxTimeout();

    // Saves of an earlier run that was killed mid-write left their temporary files.
    for (const char* name :
         {kMacroFileName, kHistoryFileName, kSettingsFileName, kCfgExtraFileName}) {
        RemoveStaleTemporaries(name);
    }

    // The macro library, then list 1 on the panel; a file error ends the start-up here.
    if (!LoadMacroLibrary(*this)) {
        return;
    }

    // The history of sent commands; a file error ends the start-up here.
    if (!LoadHistory(*this)) {
        return;
    }

    // The port list; an empty system list shows no message while starting.
    state.startupScan = true;
    ScanPorts();
    state.startupScan = false;

    OutHelpHelp();

    // The settings; a file error ends the start-up here, before the font-size check.
    if (!LoadSettings(*this)) {
        return;
    }
    CheckFontSize(*this);
}
