#pragma once
// The ways the main window is asked to close, for the tests of what a close does: the
// program's own close (the title bar's button, Alt+F4), a close request of the window
// manager (a close event delivered to the window's native window, as the platform
// delivers it), and a termination signal through the program's handler, which must have
// been installed (CloseOnTerminationSignals).
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <ostream>

enum class CloseWay { Close, WindowManager, TerminationSignal };

inline const char* CloseWayName(CloseWay way) {
    switch (way) {
        case CloseWay::Close:
            return "Close";
        case CloseWay::WindowManager:
            return "WindowManager";
        case CloseWay::TerminationSignal:
            return "TerminationSignal";
    }
    return "?";
}

inline void PrintTo(CloseWay way, std::ostream* out) {
    *out << CloseWayName(way);
}

// Asks the shown window to close. The signal is only raised here: the event loop turns
// it into the close.
inline void AskToClose(QWidget& window, CloseWay way) {
    switch (way) {
        case CloseWay::Close:
            window.close();
            break;
        case CloseWay::WindowManager: {
            QCloseEvent event;
            QCoreApplication::sendEvent(window.windowHandle(), &event);
            break;
        }
        case CloseWay::TerminationSignal:
            std::raise(SIGTERM);
            break;
    }
}
