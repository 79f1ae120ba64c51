// Program entry: the command line, the working folder, the windows in their order, then
// the event loop until the main window closes.
#include <QApplication>
#include <QScreen>
#include <cstdio>

#include "app/app_windows.h"
#include "app/command_line.h"
#include "app/termination.h"
#include "app/work_folder.h"
#include "platform/caret_blink.h"

namespace {

// The arguments as text, read before the window toolkit starts: --help and --version
// need no display, and a mistyped option should not wait for one. Decoded as paths, so
// a folder whose name is no UTF-8 is still found.
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << DecodePath(argv[i]);
    }
    return arguments;
}

// The folder the options ask for; false (reported) when it cannot be entered.
bool EnterChosenFolder(const StartOptions& options) {
    QString error;
    if (options.desktop) {
        error = EnterDesktopWorkFolder(qEnvironmentVariable("XDG_DATA_HOME"),
                                       qEnvironmentVariable("HOME"));
    } else if (!options.workDir.isEmpty()) {
        error = EnterWorkFolder(options.workDir, false);
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quillon: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(Arguments(argc, argv));
    switch (commandLine.action) {
        case CommandLineAction::ShowHelp:
        case CommandLineAction::ShowVersion:
            std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLineAction::Fail:
            std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
            return commandLine.exitCode;
        case CommandLineAction::Run:
            break;
    }
    if (!EnterChosenFolder(commandLine.options)) {
        return 1;
    }
    // Held to the end of the run, taken before anything in the folder is read, so of two
    // programs started at once exactly one is told it shares the folder.
    const WorkFolderClaim folderClaim = WorkFolderClaim::Take();

    QApplication application(argc, argv);
    SetUpApplication();
    const CaretBlinkTimeout caretBlink(application);
    AppWindows windows;
    TForm1& form = windows.Form1;
    // Centred on the screen when first shown.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect frame = form.frameGeometry();
        form.move(screen->availableGeometry().center() -
                  QPoint(frame.width() / 2, frame.height() / 2));
    }
    CloseOnTerminationSignals(form);
    EndProgramWithMainWindow(form);
    form.show();
    BeginRun(form, folderClaim, commandLine.options);
    return QApplication::exec();
}
