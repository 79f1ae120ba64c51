// The line's error counters as the receive side watches them: the zero point at the open,
// a reading after each read of bytes, and the counts since the connection in the tooltip
// of the statistics panel. The panel's own labels keep their tooltips; the panel's shows
// between them.
//
// The driver is asked only while its answers can count: once a query fails, nothing more
// is asked until the next open. A driver that keeps no counters (a pseudo-terminal, many
// USB adapters) fails it at once, with EINVAL or ENOTTY, so it is asked once a
// connection, never at each read; any other failure means the device is going away, and
// the connection check is about to close it. Neither is told: failures of the device are
// quiet, and the tooltip then tells no line errors (ShowStatisticsToolTip).
#include "app/main_window.h"
#include "serial/line_errors.h"
#include "serial/port_result.h"

void TForm1::WatchLineErrors() {
    lineErrors.reset();
    LineErrorCounts atOpen;
    if (PortOpen() && PortErrorCounts(atOpen) == PortResult::Ok) {
        lineErrors.emplace(atOpen);
    }
    ShowStatisticsToolTip();
}

bool TForm1::LineErrorsRose() {
    if (!lineErrors) {
        return false;
    }
    LineErrorCounts reading;
    if (PortErrorCounts(reading) != PortResult::Ok) {
        lineErrors.reset();
        ShowStatisticsToolTip();
        return false;
    }
    if (!lineErrors->Take(reading)) {
        return false;
    }
    ShowStatisticsToolTip();
    return true;
}
