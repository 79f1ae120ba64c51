// Costs of the macro library, whose file is 10 MB: the read and validation of a full
// "CmdConfig", the whole start-up of the program with its files present, showing one
// list on the panel (48 buttons, 100 names in the selector: stepping through lists must
// never stutter), and saving the whole library including the flush to the disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/app_windows.h"
#include "macros/macro_file.h"
#include "stream_harness.h"

namespace {

// A library with every text filled, as a user's full one would be.
std::string FullLibrary() {
    MacroStore store;
    store.ResetAll();
    for (int n = 1; n <= kMacroListCount; ++n) {
        MacroList& list = store.List(n);
        list.SetListName("Device " + std::to_string(n));
        for (int k = 1; k <= kMacrosPerList; ++k) {
            list.SetName(k, "macro " + std::to_string(k));
            list.SetCommand(k, "AT+COMMAND=" + std::to_string(n * 100 + k) + std::string(40, 'x'));
            for (int j = 1; j <= kHelpLinesPerMacro; ++j) {
                list.SetHelp(k, j, "help line " + std::to_string(j));
            }
        }
    }
    return store.FileBytes();
}

// A working folder holding a full library and the history, as a later start finds it.
struct PreparedFolder {
    TempWorkDir folder;
    BenchEnvironment env;
    PreparedFolder() {
        WriteFileBytes(kMacroFileName, FullLibrary());
        AppWindows first(folder.File("sys"));  // creates the program's other files
        env.messages.clear();
    }
};

PreparedFolder& Folder() {
    static auto* prepared = new PreparedFolder;
    return *prepared;
}

void ReadFullLibrary(benchmark::State& state) {
    Folder();
    MacroStore store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadMacroFile(kMacroFileName, store));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMacroFileSize));
}
BENCHMARK(ReadFullLibrary)->Unit(benchmark::kMillisecond);

// Creating the windows runs the whole start-up sequence.
void StartUpWithTheFilesPresent(benchmark::State& state) {
    PreparedFolder& prepared = Folder();
    for (auto _ : state) {
        auto windows = std::make_unique<AppWindows>(prepared.folder.File("sys"));
        benchmark::DoNotOptimize(windows.get());
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
    if (!prepared.env.messages.isEmpty()) {
        state.SkipWithError("the start-up showed a message");
    }
}
BENCHMARK(StartUpWithTheFilesPresent)->Unit(benchmark::kMillisecond);

struct ShownProgram {
    std::unique_ptr<AppWindows> windows;
    ShownProgram() : windows(std::make_unique<AppWindows>(Folder().folder.File("sys"))) {
        windows->Form1.show();
    }
};

TForm1& Window() {
    static auto* program = new ShownProgram;
    return program->windows->Form1;
}

// Alternating between two full lists, so every caption and name really changes.
void ReadListCmdFullList(benchmark::State& state) {
    TForm1& form = Window();
    int list = 1;
    for (auto _ : state) {
        list = list == 1 ? 2 : 1;
        form.macroPanel.currentList = list;
        form.ReadListCmd(list);
        // What the user sees: the panel drawn with the new list.
        QApplication::processEvents();
    }
}
BENCHMARK(ReadListCmdFullList)->Unit(benchmark::kMillisecond);

void SaveAllListsWithFlush(benchmark::State& state) {
    TForm1& form = Window();
    for (auto _ : state) {
        if (!form.SaveAllLists()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMacroFileSize));
}
BENCHMARK(SaveAllListsWithFlush)->Unit(benchmark::kMillisecond);

}  // namespace
