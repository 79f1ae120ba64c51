#pragma once
// What the tests of the library's file share: library files to put into the working
// folder, a snapshot of what stands under a name, and the program started only once a
// test has prepared its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "app/app_windows.h"
#include "macros/macro_store.h"
#include "macros/save_window.h"
#include "support/file_snapshot.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"

inline const QString kDamagedLibraryMessage =
    QStringLiteral("Проблема с файлом конфигурации, он будет перезаписан");

// The bytes of a valid library whose list n is named by name(n) (empty: unnamed).
inline std::string LibraryBytes(const std::function<std::string(int)>& name) {
    MacroStore store;
    for (int n = 1; n <= kMacroListCount; ++n) {
        store.List(n).SetMarker(kMacroListMarker);
        store.List(n).SetListName(name(n));
        store.List(n).SetCommand(1, "cmd of list " + std::to_string(n));
    }
    return store.FileBytes();
}

inline std::string MyLibrary() {
    return LibraryBytes([](int n) { return "Mine " + std::to_string(n); });
}

// The save prompt's answers.
inline QPushButton* YesButton(TSave& s) {
    return s.BTYes;
}
inline QPushButton* NoButton(TSave& s) {
    return s.BTNo;
}
inline QPushButton* CancelButton(TSave& s) {
    return s.BTCancel;
}

class StartedLater : public ::testing::Test {
  protected:
    TempWorkDir folder;
    RecordingEnvironment env;
    std::unique_ptr<AppWindows> windows;
    const std::string library = folder.File(kMacroFileName);
    const std::string damagedCopy = folder.File(kDamagedMacroFileName);

    TForm1& Start() {
        windows = std::make_unique<AppWindows>(folder.File("sys"));
        return windows->Form1;
    }

    // Each time the save prompt is shown, the user presses this button of it (nullptr:
    // closes it without an answer). Message boxes the answer shows are only recorded.
    void AnswerSavePromptWith(QPushButton* (*button)(TSave&)) {
        env.whileModal = [this, button, prompts = qsizetype(0)]() mutable {
            if (env.modalWindows.size() == prompts) {
                return;
            }
            prompts = env.modalWindows.size();
            if (button != nullptr) {
                button(windows->Save)->click();
            }
        };
    }

    // Temporary files left behind by a write.
    QStringList Leftovers() const {
        return QDir(folder.Path()).entryList({"*.tmp"}, QDir::AllEntries | QDir::Hidden);
    }
};
