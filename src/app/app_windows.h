#pragma once
// The program's windows, created in their fixed order; all but the main window start
// hidden. Destroyed in the reverse order.
#include <memory>

#include "app/about_window.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/open_port_window.h"
#include "app/work_folder.h"
#include "macros/edit_cmd_dialog.h"
#include "macros/edit_help_dialog.h"
#include "macros/save_window.h"
#include "plot/plot_window.h"

struct AppWindows {
    explicit AppWindows(const std::string& portListRoot = kTtyClassRoot);

    TForm1 Form1;
    TFormEditHelpCmd FormEditHelpCmd;
    TSave Save;
    TInfo Info;
    TFormEditCmd FormEditCmd;
    TOpenPortError OpenPortError;
    // Not one of the six windows of the design: the plot, made when it is first shown
    // (Form1.ShowPlot), with the settings the main window read; null before.
    std::unique_ptr<TPlot> Plot;
};

// The program ends with its main window: once its close has gone through, the event
// loop ends, and with it any modal window still open (a termination signal closes the
// main window whatever else shows). Only for a running event loop (main's).
void EndProgramWithMainWindow(const TForm1& form);

// When another program held the working folder as this one claimed it, says so in a
// message box over the window; the run goes on.
void TellOfSharedWorkFolder(QWidget& window, const WorkFolderClaim& claim);

// What the start does once the main window shows and the event loop runs: tells of a
// shared working folder and applies the port options of the command line (their message
// boxes over the window). The claim must live as long as the event loop.
void BeginRun(TForm1& form, const WorkFolderClaim& claim, const StartOptions& options);

// The application-wide settings every window relies on: name, design font and Qt's texts
// in Russian; and a file-size limit or a closed standard error that fails writes instead
// of ending the program.
void SetUpApplication();
