#pragma once
// The program's command line: what it asks for, read from the arguments by one plain
// function, and the part that chooses the port, applied once the windows exist.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TForm1;

// What a start with these arguments should do besides the usual start-up.
struct StartOptions {
    QString workDir;               // --workdir: the folder to work in; empty: the current one
    bool desktop = false;          // --desktop: work in the data folder, as the menu starts it
    QString port;                  // --port: the port to choose; empty: as the settings left it
    std::optional<uint32_t> baud;  // --baud: the baud rate to choose
    bool connect = false;          // --connect: open the port once started

    friend bool operator==(const StartOptions&, const StartOptions&) = default;
};

enum class CommandLineAction {
    Run,          // start the program with the options
    ShowHelp,     // print the text on standard output and end with 0
    ShowVersion,  // the same
    Fail,         // print the text on standard error and end with exitCode
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    StartOptions options;
    QString text;  // the help or version text, or the error message
    int exitCode = 0;
};

// The exit code of a command line the program does not understand.
constexpr int kUsageExitCode = 2;

// Reads the arguments (the program's name first, as main receives them).
CommandLine ParseCommandLine(const QStringList& arguments);

// Puts the chosen port and baud rate into the port bar, as the user would type them,
// and with --connect presses "Connect". Run after the start-up sequence, so the
// settings file's choice is what the command line overrides.
void ApplyPortOptions(TForm1& form, const StartOptions& options);
