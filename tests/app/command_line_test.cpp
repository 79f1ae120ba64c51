// The command line: each option, what is refused with exit code 2, and the port options
// applied to a running program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "app/command_line.h"
#include "support/device_fixture.h"

namespace {

// Runs the command-line parser over a table of argument lists and then applies port options to a
// live window. The parsing half feeds a row's arguments through ParseCommandLine and compares the
// action first, because the action decides which other columns of the row mean something. Port,
// WorkDir and Desktop build the StartOptions that a Run row expects. The second half skips the
// parser: it hands options built by Port straight to ApplyPortOptions and looks at the form, the
// device and the recorded messages.
struct CommandLineCase {
    const char* name;
    QStringList arguments;  // after the program's name
    CommandLineAction action;
    StartOptions options;      // for Run
    const char* textHas = "";  // for the others: a part of the text
};

// Fills the three port fields and leaves the rest of StartOptions at its defaults, so comparing
// with == also shows that the parser set nothing else. Rows without --port pass "", which stands
// for an empty port name. The path is copied into a QString, so a c_str() pointer has to live only
// as long as the call.
StartOptions Port(const char* path, std::optional<uint32_t> baud = {}, bool connect = false) {
    StartOptions options;
    options.port = QString::fromUtf8(path);
    options.baud = baud;
    options.connect = connect;
    return options;
}

StartOptions WorkDir(const char* dir) {
    StartOptions options;
    options.workDir = QString::fromUtf8(dir);
    return options;
}

StartOptions Desktop() {
    StartOptions options;
    options.desktop = true;
    return options;
}

class ParsesCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// One body serves successful and refused rows. The exit code is compared for Run (0) and Fail
// (kUsageExitCode); for help and version the text alone is checked.
TEST_P(ParsesCommandLine, AsTheTableSays) {
    const CommandLineCase& row = GetParam();
    // The parser gets the full argument list with the program's path first, as main would pass it.
    // Without that first element the row's own first option would stand in the program's place.
    const CommandLine result =
        ParseCommandLine(QStringList{QStringLiteral("/opt/quillon/bin/quillon")} + row.arguments);
    // Stops here on a mismatch, since the switch below picks its checks by the expected action and
    // they would say little about a result of another kind. The text is printed because for a
    // refusal it holds the reason.
    ASSERT_EQ(result.action, row.action) << result.text.toStdString();
    switch (row.action) {
        case CommandLineAction::Run:
            EXPECT_EQ(result.options, row.options);
            EXPECT_EQ(result.exitCode, 0);
            break;
        case CommandLineAction::Fail:
            EXPECT_EQ(result.exitCode, kUsageExitCode);
            EXPECT_TRUE(result.text.startsWith(QStringLiteral("quillon: ")))
                << result.text.toStdString();
            EXPECT_TRUE(result.text.contains(QStringLiteral("--help")))
                << result.text.toStdString();
            // A refusal also has to pass the text checks below: its message names the culprit from
            // textHas and ends with a line break, like the help and version texts.
            [[fallthrough]];
        default:
            // A row that leaves textHas at "" passes this check with whatever text it gets,
            // because every string contains the empty one. A new row that is not a Run therefore
            // needs a textHas.
            EXPECT_TRUE(result.text.contains(QString::fromUtf8(row.textHas)))
                << result.text.toStdString();
            EXPECT_TRUE(result.text.endsWith(QLatin1Char('\n')));
    }
}

// The expected text quotes the refused value where it can, so 'fast' or '-9600' must come back in
// the message. BaudTooBig is the first number past the range: a uint32_t ends at 4294967295, and
// 4294967296 would wrap to 0. PortWithNul is joined from pieces with QChar(0), as a plain literal
// converted to a QString would end at the NUL.
const CommandLineCase kCases[] = {
    {"NoOptions", {}, CommandLineAction::Run, {}},
    {"Port", {"--port", "/dev/ttyUSB0"}, CommandLineAction::Run, Port("/dev/ttyUSB0")},
    {"PortWithEquals", {"--port=ttyACM1"}, CommandLineAction::Run, Port("ttyACM1")},
    {"PortBaudConnect",
     {"--port", "COM3", "--baud", "115200", "--connect"},
     CommandLineAction::Run,
     Port("COM3", 115200, true)},
    {"CustomBaud", {"--baud", "250000"}, CommandLineAction::Run, Port("", 250000)},
    {"ConnectAlone", {"--connect"}, CommandLineAction::Run, Port("", {}, true)},
    {"WorkDir", {"--workdir", "/srv/bench"}, CommandLineAction::Run, WorkDir("/srv/bench")},
    {"Desktop", {"--desktop"}, CommandLineAction::Run, Desktop()},
    {"Help", {"--help"}, CommandLineAction::ShowHelp, {}, "Usage: quillon [options]"},
    {"HelpShort", {"-h"}, CommandLineAction::ShowHelp, {}, "--connect"},
    {"HelpNamesEveryOption", {"--help"}, CommandLineAction::ShowHelp, {}, "--workdir <dir>"},
    {"Version", {"--version"}, CommandLineAction::ShowVersion, {}, "quillon 1.09\n"},
    {"HelpWinsOverAnError", {"--help", "--baud", "x"}, CommandLineAction::ShowHelp, {}, "--baud"},
    {"UnknownOption", {"--bogus"}, CommandLineAction::Fail, {}, "bogus"},
    {"UnknownShortOption", {"-x"}, CommandLineAction::Fail, {}, "'x'"},
    {"BaudNotANumber", {"--baud", "fast"}, CommandLineAction::Fail, {}, "'fast'"},
    {"BaudZero", {"--baud", "0"}, CommandLineAction::Fail, {}, "'0'"},
    {"BaudNegative", {"--baud=-9600"}, CommandLineAction::Fail, {}, "'-9600'"},
    {"BaudTooBig", {"--baud", "4294967296"}, CommandLineAction::Fail, {}, "'4294967296'"},
    {"BaudMissing", {"--baud"}, CommandLineAction::Fail, {}, "baud"},
    {"PortEmpty", {"--port="}, CommandLineAction::Fail, {}, "--port"},
    // The name is kept on a line of the settings companion: a line break would start a
    // line of its own there.
    {"PortWithLineFeed",
     {"--port", "/dev/ttyS9\nline.flow=rtscts"},
     CommandLineAction::Fail,
     {},
     "--port takes no line break"},
    {"PortWithCarriageReturn",
     {"--port=/dev/ttyS9\rline.flow=rtscts"},
     CommandLineAction::Fail,
     {},
     "--port takes no line break"},
    {"PortWithCrLf",
     {"--port", "/dev/ttyS9\r\nline.flow=rtscts"},
     CommandLineAction::Fail,
     {},
     "--port takes no line break"},
    {"PortWithNul",
     {"--port", QStringLiteral("/dev/ttyS9") + QChar(0) + QStringLiteral("x")},
     CommandLineAction::Fail,
     {},
     "--port takes no line break"},
    {"StrayArgument", {"/dev/ttyUSB0"}, CommandLineAction::Fail, {}, "'/dev/ttyUSB0'"},
    {"TwoFolders", {"--workdir", "/tmp", "--desktop"}, CommandLineAction::Fail, {}, "--desktop"},
    // An option that takes a value, given twice: which one was meant is not for the
    // program to guess, even when both say the same.
    {"PortTwice",
     {"--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1"},
     CommandLineAction::Fail,
     {},
     "--port is given twice"},
    {"BaudTwice", {"--baud=9600", "--baud", "9600"}, CommandLineAction::Fail, {}, "--baud"},
    {"WorkDirTwice",
     {"--workdir", "/tmp", "--workdir=/srv"},
     CommandLineAction::Fail,
     {},
     "--workdir is given twice"},
    // A switch said twice still means the same.
    {"ConnectTwice", {"--connect", "--connect"}, CommandLineAction::Run, Port("", {}, true)},
    {"DesktopTwice", {"--desktop", "--desktop"}, CommandLineAction::Run, Desktop()},
};

// The first column becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Options, ParsesCommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The port options on a running program, after its start-up.
class PortOptions : public ProgramWithDevice {};

TEST_F(PortOptions, ChooseThePortAndBaudRateAndConnect) {
    ApplyPortOptions(form, Port(device.Path().c_str(), 57600, true));
    EXPECT_TRUE(form.PortOpen());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Disconnect"));
    // Asks the device rather than the form, so a rate that was merely shown in the box but not set
    // on the opened port would fail here.
    EXPECT_EQ(device.BaudRate(), 57600u);
    EXPECT_EQ(form.ComPort->currentText().toStdString(), device.Path());
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST_F(PortOptions, WithoutConnectOnlyChoose) {
    // The third argument of Port is left at false: the same call as above, minus the request to
    // connect.
    ApplyPortOptions(form, Port(device.Path().c_str(), 9600));
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(form.BaudRate->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form.ComPort->currentText().toStdString(), device.Path());
}

TEST_F(PortOptions, AFailedConnectSaysWhyAsTheButtonDoes) {
    // The test creates nothing under this name in the program's folder, so opening it fails. The
    // empty baud leaves the rate unchosen.
    ApplyPortOptions(form, Port(program.folder.File("ttyNONE").c_str(), {}, true));
    EXPECT_FALSE(form.PortOpen());
    EXPECT_EQ(form.BTConnect->text(), QStringLiteral("Connect"));
    // An ASSERT, because first() below needs a list that is not empty. Exactly one message also
    // means the failure is not reported twice.
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_TRUE(program.env.messages.first().contains(QStringLiteral("ttyNONE")))
        << program.env.messages.first().toStdString();
}

}  // namespace
