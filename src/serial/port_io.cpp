// The port operations of the receive and send paths: writing a packet, the count of
// received bytes waiting, reading them, the driver's error counters, and what a hang-up
// of the port sets off.
// Failures of the device are quiet here.
#include <algorithm>
#include <string_view>

#include "app/main_window.h"
#include "tx/send_state.h"

void TForm1::PortWrite(const char* bytes, int n) {
    // The purge, then the packet goes to the send side's writer: the driver takes what
    // it can at once, the rest follows as the line makes room (tx/send_state.h). The
    // purge drops only output: the take-in before it has logged what the device said,
    // and what came since is the answer's start, read by the next tick. Neither the purge
    // nor a failing write is reported: a device that fails here is noticed by the
    // once-a-second probe of the connection control.
    state.portHandle.DiscardOutput();
    tx->BeginPacket(std::string_view(bytes, static_cast<size_t>(std::max(0, n))));
}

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
    // The receive side has completed the packet being collected before it told of the
    // hang-up (ReceiveState::CompleteOnHangUp).
    // The probe would fail on a hung-up descriptor; the check's steps run now with that
    // result, instead of at its next tick.
    LinkCheckSteps(false);
}
