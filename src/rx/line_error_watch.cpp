// The line's error counters as the receive side watches them: the zero point at the open
// (the reading after each read of bytes is the tick's, LineErrorsRose).
//
// The driver is asked only while its answers can count: once a query fails, nothing more
// is asked until the next open. A driver that keeps no counters (a pseudo-terminal, many
// USB adapters) fails it at once, with EINVAL or ENOTTY, so it is asked once a
// connection, never at each read; any other failure means the device is going away, and
// the connection check is about to close it. Neither is told: failures of the device are
// quiet, and the tooltip then tells no line errors.
#include "rx/receive_state.h"

void ReceiveState::WatchLineErrors() {
    lineErrors.reset();
    LineErrorCounts atOpen;
    if (PortOpen() && port.errorCounts && port.errorCounts(atOpen)) {
        lineErrors.emplace(atOpen);
    }
    Tell(events.lineErrorsChanged);
}
