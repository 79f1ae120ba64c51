// quillon-demo: a serial device with no hardware. Makes a pseudo-terminal behind a
// stable link, prints the link's path on standard output, and answers as a device in
// the chosen mode until it is ended. It can be unplugged and plugged back by a key or a
// signal, to try a program's reconnection.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "demo/demo_options.h"
#include "demo/demo_port.h"
#include "demo/demo_protocols.h"

namespace {

// How long the line stays silent before the bytes received count as one Modbus frame.
constexpr int kFrameSilenceMs = 20;

// The handler writes signal numbers to end 1 and the poll loop reads them from end 0, so a signal
// wakes the poll and is acted on outside the handler.
int signalPipe[2] = {-1, -1};

// May interrupt the program at any point, so it does no more than a write, which is
// async-signal-safe, and puts errno back for the code it interrupted.
void OnSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void CatchSignals() {
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the read loop in
    // HandleSignals ends when the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) {
        ::sigaction(number, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
}

// Keys take effect at once, without Enter and without being echoed; the terminal's
// settings come back when the program ends.
class KeyboardMode {
  public:
    KeyboardMode() {
        // With input from a pipe or a file nothing is changed and the keys stay off. The flag is
        // set only once the new settings are in force, so the destructor restores only what was
        // changed.
        if (::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
            struct termios keys = saved;
            keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            keys.c_cc[VMIN] = 1;
            keys.c_cc[VTIME] = 0;
            active = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
        }
    }
    ~KeyboardMode() {
        if (active) {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        }
    }
    KeyboardMode(const KeyboardMode&) = delete;
    KeyboardMode& operator=(const KeyboardMode&) = delete;
    bool Active() const { return active; }

  private:
    struct termios saved {};
    bool active = false;
};

int64_t MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// UTC now, and the milliseconds until the next second begins.
NmeaTime UtcNow(int& msToNextSecond) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // From 1 to 1000, never 0: 250 ms into a second gives 750, and exactly on a second gives 1000.
    msToNextSecond = static_cast<int>(1000 - now.tv_nsec / 1000000);
    tm parts{};
    ::gmtime_r(&now.tv_sec, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

const char* ModeText(DemoMode mode) {
    switch (mode) {
        case DemoMode::At:
            return "AT commands (AT, ATI, AT+GMR; end each with Enter, $0D)";
        case DemoMode::Nmea:
            return "NMEA sentences once a second";
        case DemoMode::Modbus:
            return "Modbus RTU, function 03, registers 0..99 (HEX mode)";
        case DemoMode::Echo:
            return "echo of every byte";
    }
    return "";
}

// One poll loop drives the device: bytes from the port go to the responder, and its answers go
// back to the port. Signals, keys and two deadlines, the next NMEA second and the end of a Modbus
// frame, are served by the same loop, so the state needs no locking.
class Demo {
  public:
    Demo(const DemoOptions& options)
        : options(options),
          port(options.linkPath),
          responder(options.mode, options.modbusAddress) {}

    int Run() {
        std::printf("%s\n", port.LinkPath().c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "quillon-demo: %s on %s (%s)\n", ModeText(options.mode),
                     port.LinkPath().c_str(), port.DevicePath().c_str());
        if (keyboard.Active()) {
            std::fprintf(stderr, "quillon-demo: u unplugs or plugs back, q quits\n");
        }
        int msToNextSecond = 0;
        UtcNow(msToNextSecond);
        int64_t nextSecond = MonotonicMs() + msToNextSecond;
        int64_t frameDeadline = -1;
        while (running) {
            const int64_t now = MonotonicMs();
            int64_t deadline = options.mode == DemoMode::Nmea ? nextSecond : now + 60000;
            if (frameDeadline >= 0 && frameDeadline < deadline) {
                deadline = frameDeadline;
            }
            // poll skips an entry whose descriptor is -1, which is how an unplugged port and an
            // inactive keyboard are left out.
            pollfd watched[3] = {{signalPipe[0], POLLIN, 0},
                                 {port.Descriptor(), POLLIN, 0},
                                 {keyboard.Active() ? STDIN_FILENO : -1, POLLIN, 0}};
            const int timeout = static_cast<int>(deadline > now ? deadline - now : 0);
            // An interrupted poll leaves revents at the zeros set above, so this pass finds no
            // input and only checks the deadlines.
            if (::poll(watched, 3, timeout) < 0 && errno != EINTR) {
                std::perror("quillon-demo: poll");
                return 1;
            }
            if ((watched[0].revents & POLLIN) != 0) {
                HandleSignals();
            }
            if ((watched[2].revents & POLLIN) != 0) {
                HandleKey();
            }
            // Asked again because a signal or key handled just above may have unplugged the port
            // after poll reported its bytes.
            if ((watched[1].revents & POLLIN) != 0 && port.IsPlugged()) {
                const std::string received = port.Read();
                if (!received.empty()) {
                    port.Write(responder.Take(received));
                    // Each batch of bytes starts the silence afresh: batches at 0 and 15 ms make
                    // one frame, ended at 35 ms.
                    frameDeadline = responder.FramePending() ? MonotonicMs() + kFrameSilenceMs : -1;
                }
            }
            // After the read, so bytes that came in by the deadline still join the frame. An
            // unplug in between leaves the deadline set, but FrameEnded then finds an empty frame
            // and answers nothing.
            if (frameDeadline >= 0 && MonotonicMs() >= frameDeadline) {
                port.Write(responder.FrameEnded());
                frameDeadline = -1;
            }
            if (options.mode == DemoMode::Nmea && MonotonicMs() >= nextSecond) {
                const NmeaTime time = UtcNow(msToNextSecond);
                nextSecond = MonotonicMs() + msToNextSecond;
                // Before the write, so the flush cannot take the new sentences with it.
                port.DropStaleInput();
                port.Write(responder.Second(time));
            }
        }
        return 0;
    }

  private:
    void HandleSignals() {
        char number = 0;
        while (::read(signalPipe[0], &number, 1) == 1) {
            if (number == SIGUSR1) {
                Unplug();
            } else if (number == SIGUSR2) {
                PlugBack();
            } else {
                running = false;
            }
        }
    }

    void HandleKey() {
        char key = 0;
        if (::read(STDIN_FILENO, &key, 1) != 1) {
            return;
        }
        if (key == 'q' || key == 'Q') {
            running = false;
        } else if (key == 'u' || key == 'U') {
            port.IsPlugged() ? Unplug() : PlugBack();
        }
    }

    void Unplug() {
        if (port.IsPlugged()) {
            port.Unplug();
            // A half-received command or frame must not be joined to bytes sent after plugging
            // back.
            responder.Reset();
            std::fprintf(stderr, "quillon-demo: unplugged\n");
        }
    }

    void PlugBack() {
        if (!port.IsPlugged()) {
            port.PlugBack();
            std::fprintf(stderr, "quillon-demo: plugged back in (%s)\n", port.DevicePath().c_str());
        }
    }

    // The order matters: the keyboard comes after the port, so a port that cannot be made leaves
    // the terminal untouched, and at the end the terminal is restored before the link is removed.
    DemoOptions options;
    DemoPort port;
    DemoResponder responder;
    KeyboardMode keyboard;
    bool running = true;
};

}  // namespace

int main(int argc, char** argv) {
    const DemoCommandLine commandLine =
        ParseDemoOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.showHelp) {
        std::fputs(DemoUsage().c_str(), stdout);
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "quillon-demo: %s\nTry 'quillon-demo --help'.\n",
                     commandLine.error.c_str());
        return 2;
    }
    try {
        // Before the port exists, so a signal during its creation is kept in the pipe and Run
        // still ends through the destructors.
        CatchSignals();
        Demo demo(commandLine.options);
        return demo.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillon-demo: %s\n", error.what());
        return 1;
    }
}
