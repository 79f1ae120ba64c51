/*
 * Turns the argument list into a single CommandLine value and later carries the chosen port and
 * rate into the window. Parsing touches no window and neither prints nor exits: each outcome, be
 * it help, version, an error or a normal start, goes back as an action with its text and exit code
 * for the caller to act on. The first check that fails decides the message. The second step needs
 * the form's port bar to exist, and works through its controls rather than through the serial
 * code.
 */
#include "app/command_line.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QPushButton>
#include <QRegularExpression>

#include "app/main_window.h"
#include "app/version.h"
#include "platform/single_line.h"
#include "serial/line_settings.h"

namespace {

constexpr const char* kProgramName = "quillon";

// The options stay at their defaults, so a failed result carries nothing of what was read before
// the error.
CommandLine Failure(const QString& message) {
    CommandLine result;
    result.action = CommandLineAction::Fail;
    result.exitCode = kUsageExitCode;
    result.text = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n")
                      .arg(QLatin1String(kProgramName), message);
    return result;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillon: a terminal for one serial port.\n"
                       "Without options it works in the current folder, where it keeps its "
                       "settings, history, macro library and log files."));
    // With this mode "-port" means "--port"; Qt's default would read it as the short options p, o,
    // r and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption workDir(
        QStringLiteral("workdir"),
        QStringLiteral("Work in the folder <dir> (it must exist) instead of the current one."),
        QStringLiteral("dir"));
    const QCommandLineOption desktop(
        QStringLiteral("desktop"),
        QStringLiteral("Work in the data folder (~/.local/share/quillon, made when missing), as "
                       "the desktop menu starts the program."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Choose the port <path> (/dev/ttyUSB0, ttyUSB0 or COM1)."),
        QStringLiteral("path"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("Choose the baud rate <rate> (any rate above 0)."),
                                  QStringLiteral("rate"));
    const QCommandLineOption connect(
        QStringLiteral("connect"),
        QStringLiteral("Open the port once started, as \"Connect\" does."));
    parser.addOptions({help, version, workDir, desktop, port, baud, connect});

    // parse() only reports an error, where process() would print it and end the program itself. An
    // unknown option or a missing value ends here, even when --help is also given.
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    // Asked before the checks below, so "--help --workdir a --desktop" still shows the help
    // instead of the conflict. With both --help and --version, the help wins.
    if (parser.isSet(help)) {
        // The usage line names the program as installed, whatever path started it.
        QString text = parser.helpText();
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: ") + QLatin1String(kProgramName));
        return {CommandLineAction::ShowHelp, {}, text, 0};
    }
    if (parser.isSet(version)) {
        return {CommandLineAction::ShowVersion,
                {},
                QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), ProgramVersion()),
                0};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(
            QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }

    // A value given twice is refused rather than the last one taken: a command line put
    // together from pieces (a script's defaults and the user's own) should not quietly
    // open another port or work in another folder than the user asked for.
    for (const QCommandLineOption* option : {&workDir, &port, &baud}) {
        if (parser.values(*option).size() > 1) {
            return Failure(QStringLiteral("--%1 is given twice; give it once.")
                               .arg(option->names().constFirst()));
        }
    }

    StartOptions options;
    if (parser.isSet(workDir) && parser.isSet(desktop)) {
        return Failure(QStringLiteral("--workdir and --desktop choose two folders; give one."));
    }
    options.workDir = parser.value(workDir);
    // An empty workDir stands for the current folder in StartOptions, so "--workdir=" must be told
    // apart from an absent option by isSet; otherwise a script's empty variable would quietly
    // select the current folder.
    if (parser.isSet(workDir) && options.workDir.isEmpty()) {
        return Failure(QStringLiteral("--workdir needs a folder."));
    }
    options.desktop = parser.isSet(desktop);
    options.port = parser.value(port);
    // The same distinction: ApplyPortOptions takes an empty port as "not given" and would keep the
    // one from the settings.
    if (parser.isSet(port) && options.port.isEmpty()) {
        return Failure(QStringLiteral("--port needs a device path."));
    }
    // The settings file keeps the name on a line of its own.
    if (!IsSingleLine(options.port)) {
        return Failure(
            QStringLiteral("--port takes no line break or NUL character in the device path."));
    }
    // Without --baud the optional stays empty, which later leaves the rate field alone.
    if (parser.isSet(baud)) {
        const QString text = parser.value(baud);
        options.baud = ParsePositiveNumber(text.toStdString());
        if (!options.baud) {
            return Failure(
                QStringLiteral("--baud needs a whole number above 0, not '%1'.").arg(text));
        }
    }
    options.connect = parser.isSet(connect);
    return {CommandLineAction::Run, options, {}, 0};
}

// The order matters: click() runs the directly connected handlers before it returns, so the port
// and the rate must already be in their fields. As with a user's click, a disabled button does
// nothing.
void ApplyPortOptions(TForm1& form, const StartOptions& options) {
    if (!options.port.isEmpty()) {
        form.ComPort->setEditText(options.port);
    }
    if (options.baud) {
        form.BaudRate->setEditText(QString::number(*options.baud));
    }
    if (options.connect) {
        form.BTConnect->click();
    }
}
