#pragma once
// What became of the window's files this run: what the start-up read, whether each load
// may be written back at close (only one that succeeded), and what a close already wrote.
#include <string>

#include "app/cfg_extra.h"
#include "app/settings_record.h"
#include "platform/startup_load.h"

struct WindowFiles {
    SettingsRecord settingsRecord;  // "Cfg", all zero until the start-up reads it
    StartupLoad settingsLoad;
    CfgExtra settingsExtra;  // "CfgExtra" as read, written back with the full port name
    StartupLoad settingsExtraLoad;
    StartupLoad historyLoad;
    // The history's bytes as a close last wrote them: a later close writes only a change.
    std::string historyWrittenAtClose;
    // A close failed on a file error: a later close still reports, but goes ahead, so the
    // program can always be ended.
    bool closeFailedBefore = false;
};
