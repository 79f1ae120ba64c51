// The port operations of the receive path: the count of received bytes waiting, reading
// them, the driver's error counters, and what a hang-up of the port sets off.
// Failures of the device are quiet here.
#include <algorithm>
#include <string_view>

#include "app/main_window.h"

void TForm1::PortQueuedInput() {
    // A failed query counts as nothing waiting, so a vanished device never leaves a stale
    // count for the receive tick to chase.
    state.comStat.cbInQue = std::max(0, state.portHandle.QueuedInput());
}

int TForm1::PortRead(char* buffer, int n) {
    return state.portHandle.Read(buffer, n);
}

PortResult TForm1::PortErrorCounts(LineErrorCounts& counts) {
    // The seam for tests is this one function: the counters are asked nowhere else, and
    // a pseudo-terminal, the tests' device, keeps none.
    if (errorCountsSource) {
        return errorCountsSource(counts);
    }
    return state.portHandle.ErrorCounts(counts);
}

void TForm1::PortHungUp() {
    if (!state.PortOpen()) {
        return;
    }
    // The device is gone, so nothing more comes for the packet being collected: it is
    // completed now, as the inactivity time would have completed it before the probe
    // noticed the loss. It drives no sending: the port it would go to is dead. A tick
    // waiting in a message box keeps its packet; a log failure is reported already.
    if (!state.rxBusy) {
        ReadBufRxInLog(true, false);
    }
    // The probe would fail on a hung-up descriptor; the check's steps run now with that
    // result, instead of at its next tick.
    LinkCheckSteps(false);
}
