// Closing the main window ends the program, whatever other window is open: the plot
// closes with it, the port is released (its exclusive mode undone, so another program
// can open the device at once) and the event loop ends. The loop runs as main runs it,
// with the same wiring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <utility>

#include "app/termination.h"
#include "app/work_folder.h"
#include "close_ways.h"
#include "plot/plot_window.h"
#include "serial/serial_port.h"
#include "support/device_fixture.h"

namespace {

// What exec returns when the loop outlived the deadline instead of ending with the
// window.
constexpr int kLoopOutlivedTheWindow = 99;
constexpr int kDeadlineMs = 30000;

enum class PlotState { Shown, Minimized };

struct EndCase {
    CloseWay way;
    PlotState plot;
};

std::string EndCaseName(const EndCase& row) {
    return std::string(CloseWayName(row.way)) +
           (row.plot == PlotState::Shown ? "_PlotShown" : "_PlotMinimized");
}

void PrintTo(const EndCase& row, std::ostream* out) {
    *out << EndCaseName(row);
}

// Runs the event loop as main does, until it ends: what exec returned.
int RunEventLoop() {
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout,
                     [] { QCoreApplication::exit(kLoopOutlivedTheWindow); });
    deadline.start(kDeadlineMs);
    return QApplication::exec();
}

class ProgramEnd : public ProgramWithDevice, public testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEnd, ClosingTheMainWindowEndsTheProgramAndFreesThePort) {
    const EndCase& row = GetParam();
    Connect();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    CloseOnTerminationSignals(form);
    EndProgramWithMainWindow(form);
    form.ShowPlot();
    if (row.plot == PlotState::Minimized) {
        form.Plot->showMinimized();
        ASSERT_TRUE(form.Plot->isMinimized());
    }
    ASSERT_TRUE(form.Plot->isVisible());
    // While the program runs, the device is its own.
    SerialPort other;
    ASSERT_EQ(other.Open(device.Path()), PortResult::Busy);
    ASSERT_TRUE(device.Exclusive());

    QTimer::singleShot(0, &form, [&] { AskToClose(form, row.way); });
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Plot->isVisible());
    EXPECT_FALSE(form.PortOpen());
    // The terminal stays open on the device's side; its exclusive mode would outlive the
    // program's descriptor if the close did not undo it.
    EXPECT_FALSE(device.Exclusive());
    EXPECT_EQ(other.Open(device.Path()), PortResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgramEnd,
    testing::Values(EndCase{CloseWay::Close, PlotState::Shown},
                    EndCase{CloseWay::Close, PlotState::Minimized},
                    EndCase{CloseWay::WindowManager, PlotState::Shown},
                    EndCase{CloseWay::WindowManager, PlotState::Minimized},
                    EndCase{CloseWay::TerminationSignal, PlotState::Shown},
                    EndCase{CloseWay::TerminationSignal, PlotState::Minimized}),
    [](const testing::TestParamInfo<EndCase>& info) { return EndCaseName(info.param); });

class ProgramEndAndOtherWindows : public ProgramWithDevice {};

// A termination signal while a modal dialog waits still ends the program: the main
// window closes over it, and the dialog's own loop ends too.
TEST_F(ProgramEndAndOtherWindows, ATerminationSignalEndsTheProgramOverAModalDialog) {
    Connect();
    form.show();
    CloseOnTerminationSignals(form);
    EndProgramWithMainWindow(form);
    QDialog modal;
    modal.setModal(true);
    bool modalEnded = false;
    QTimer::singleShot(0, &form, [&] {
        QTimer::singleShot(0, &form, [] { std::raise(SIGTERM); });
        modal.exec();
        modalEnded = true;
    });
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_TRUE(modalEnded);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.PortOpen());
}

// A close the user refuses ends nothing: the port stays the program's.
TEST_F(ProgramEndAndOtherWindows, ARefusedCloseKeepsThePortAndThePlot) {
    Connect();
    form.show();
    form.ShowPlot();
    form.state.cancelClose = true;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.PortOpen());
    EXPECT_TRUE(form.Plot->isVisible());
    EXPECT_TRUE(device.Exclusive());
}

// The start's own message boxes (a shared folder, --connect without a port) wait over
// the shown window; a close that comes meanwhile (a termination signal, the window
// manager) still ends the program instead of leaving a loop with no window to run.
struct StartMessageCase {
    const char* name;
    CloseWay way;
    bool sharedFolder;  // else: --connect with no port chosen
};

class ProgramEndAtTheStart : public testing::TestWithParam<StartMessageCase> {};

TEST_P(ProgramEndAtTheStart, ACloseWhileTheStartsMessageWaitsEndsTheProgram) {
    const StartMessageCase& row = GetParam();
    ProgramUnderTest program;
    // The folder's first program, when the test wants one.
    std::optional<WorkFolderClaim> firstProgram;
    if (row.sharedFolder) {
        firstProgram = WorkFolderClaim::Take();
    }
    const WorkFolderClaim claim = WorkFolderClaim::Take();
    StartOptions options;
    options.connect = !row.sharedFolder;

    TForm1& form = program.form;
    CloseOnTerminationSignals(form);
    EndProgramWithMainWindow(form);
    form.show();
    // The box runs its own loop, as a real one does, until the program ends it.
    bool closeAsked = false;
    program.env.whileModal = [&] {
        if (std::exchange(closeAsked, true)) {
            return;
        }
        AskToClose(form, row.way);
        QEventLoop box;
        box.exec();
    };
    BeginRun(form, claim, options);
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_EQ(program.env.messages.size(), 1) << program.env.messages.join("|").toStdString();
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Messages, ProgramEndAtTheStart,
                         testing::Values(StartMessageCase{"SignalOverConnectWithoutAPort",
                                                          CloseWay::TerminationSignal, false},
                                         StartMessageCase{"WindowManagerOverConnectWithoutAPort",
                                                          CloseWay::WindowManager, false},
                                         StartMessageCase{"SignalOverASharedFolder",
                                                          CloseWay::TerminationSignal, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
