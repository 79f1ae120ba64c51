#pragma once
// A real main window on the offscreen platform, in a temporary working folder, with a
// pseudo-terminal as its device: what the receive benchmarks drive.
#include <QDateTime>
#include <functional>
#include <memory>
#include <string>

#include "app/app_windows.h"
#include "platform/environment.h"
#include "support/pseudo_terminal.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

// Records message boxes like the test environment, so nothing modal can stall a run,
// but keeps the program's real clock: packet boundaries depend on real time here.
class BenchEnvironment : public RecordingEnvironment {
  public:
    QDateTime Now() override { return system.Now(); }
    qint64 EpochMs() override { return system.EpochMs(); }

  private:
    SystemEnvironment system;
};

// A pseudo-terminal behind a link, written to as fast as the program takes the bytes:
// the writer waits for room for at most a millisecond at a time, so the device never
// paces the stream itself.
class StreamDevice {
  public:
    explicit StreamDevice(std::string linkPath);
    ~StreamDevice();
    StreamDevice(const StreamDevice&) = delete;
    StreamDevice& operator=(const StreamDevice&) = delete;

    const std::string& Path() const { return linkPath; }
    // Writes all bytes; safe to call from one writer thread.
    void Send(const char* bytes, size_t size);

  private:
    std::string linkPath;
    PseudoTerminal line{true};
};

// Runs the event loop until the condition holds (checked every 10 ms) or the time is up.
// Unlike QTest::qWaitFor, which sleeps between its rounds, the loop here runs freely,
// as the program's own loop does.
// The CPU time, user and system, this process has used so far, in seconds.
double ProcessCpuSeconds();

bool RunUntil(const std::function<bool()>& condition, int timeoutMs);
// Runs the event loop freely for a while.
void RunFor(int ms);

struct StreamHarness {
    ProgramFolder folder;
    BenchEnvironment env;
    std::unique_ptr<AppWindows> windows = std::make_unique<AppWindows>();
    TForm1& form = windows->Form1;
    StreamDevice device{folder.File("ttyBENCH0")};

    // Shows the window and opens the port; false when the port did not open.
    bool Start();
};
