#pragma once
// The whole program in a test: a fresh working folder, the recording environment and
// the windows created as the program creates them. Members are built in this order and
// torn down in reverse, so the windows never outlive their folder or environment.
#include <memory>

#include "app/app_windows.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"

// Puts a valid macro library into the folder, every list as a rebuild leaves it, so that
// the program starts there as it does after its first start: without the message of a
// missing library and without writing one.
void PutMacroLibrary(const TempWorkDir& folder);

// A fresh working folder that already holds a valid macro library.
struct ProgramFolder : TempWorkDir {
    ProgramFolder() { PutMacroLibrary(*this); }
};

struct ProgramUnderTest {
    ProgramFolder folder;
    RecordingEnvironment env;
    // The port list comes from a tree in the folder, empty unless a test fills it.
    std::unique_ptr<AppWindows> windows = std::make_unique<AppWindows>(folder.File("sys"));
    TForm1& form = windows->Form1;

    // Types the port name into the port bar and presses "Connect".
    void ConnectTo(const std::string& portName);
};
