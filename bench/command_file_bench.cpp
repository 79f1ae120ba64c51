// What "Из файла" costs the window: the dialog answered, the file read and listed, and
// back to the macros. A file of 500 short lines is the largest that is listed whole; a
// 20 GiB sparse file without a line end is read only as far as its first mebibyte: read
// to its end, it held the window for 10 to 30 seconds. Here: 0.3 ms and 1.3 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "app/app_windows.h"
#include "stream_harness.h"
#include "tx/command_file.h"

namespace {

struct FileProgram {
    ProgramFolder folder;
    BenchEnvironment env;
    std::unique_ptr<AppWindows> windows = std::make_unique<AppWindows>(folder.File("sys"));
    TForm1& form = windows->Form1;
    FileProgram() { form.show(); }

    std::string ShortLines() {
        const std::string path = folder.File("lines.txt");
        std::string bytes;
        for (int i = 0; i < kMaxCommandFileLines - 1; ++i) {
            bytes += "AT+COMMAND=" + std::to_string(i) + "\r\n";
        }
        WriteFileBytes(path, bytes);
        return path;
    }
    std::string Huge() {
        const std::string path = folder.File("huge.txt");
        WriteFileBytes(path, "AT\r\n");
        if (::truncate(path.c_str(), off_t{20} << 30) != 0) {
            return {};
        }
        return path;
    }
};

FileProgram& Program() {
    static auto* program = new FileProgram;
    return *program;
}

void LoadAndGoBack(benchmark::State& state, const std::string& path) {
    FileProgram& program = Program();
    if (path.empty()) {
        state.SkipWithError("no sparse file here");
        return;
    }
    for (auto _ : state) {
        program.env.fileAnswers.push_back(QString::fromStdString(path));
        program.form.ButtonReadFileClick();
        program.form.ButtonReadFileClick();
    }
    program.env.messages.clear();
}

void LoadFiveHundredShortLines(benchmark::State& state) {
    LoadAndGoBack(state, Program().ShortLines());
}
BENCHMARK(LoadFiveHundredShortLines)->Unit(benchmark::kMillisecond);

void LoadTwentyGibibytesWithoutALineEnd(benchmark::State& state) {
    LoadAndGoBack(state, Program().Huge());
}
BENCHMARK(LoadTwentyGibibytesWithoutALineEnd)->Unit(benchmark::kMillisecond);

}  // namespace
