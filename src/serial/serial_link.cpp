#include "serial/serial_link.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/environment.h"
#include "serial/device_return_watch.h"
#include "serial/hang_up_watch.h"
#include "serial/port_messages.h"

SerialLink::SerialLink(PortTree tree, QObject* parent) : QObject(parent), tree(std::move(tree)) {
    settle.setObjectName(QStringLiteral("ReopenSettle"));
    settle.setInterval(kReopenSettleMs);
    settle.setSingleShot(true);
    connect(&settle, &QTimer::timeout, this, [this] {
        if (IsOpen()) {
            emit settled();
        }
    });
    hangUpWatch = new HangUpWatch(this, [this] {
        if (IsOpen()) {
            emit hungUp();
        }
    });
    returnWatch = new DeviceReturnWatch(this, [this] {
        if (connectRequested && !IsOpen()) {
            emit deviceMayBeBack();
        }
    });
}

SerialLink::~SerialLink() = default;

void SerialLink::SetOptions(const LineOptions& options) {
    const ModemLines before = ModemLinesFor(lineOptions);
    lineOptions = options;
    // A failure shows nowhere here: a device gone away is noticed by the probe.
    if (IsOpen() && ModemLinesFor(options) != before) {
        port.SetModemLines(ModemLinesFor(options));
    }
    emit factsChanged();
}

PortResult SerialLink::Open(const OpenRequest& request) {
    const PortResult result = OpenDevice(request);
    hangUpWatch->Watch(port.Descriptor());
    if (IsOpen()) {
        returnWatch->Stop();
    }
    emit portChanged();
    return result;
}

PortResult SerialLink::OpenDevice(const OpenRequest& request) {
    const std::optional<LineSettings> settings =
        LineSettingsFromPortBar(request.line, lineSettings);
    if (request.path.empty()) {
        emit noPortChosen();
    }
    if (Probe()) {
        port.Close();
    }
    Env().Wait(5);
    if (request.path.empty()) {
        port.Close();
        return PortResult::NotFound;
    }
    // Settings that no line can take fail the open before the device is touched.
    if (!settings) {
        port.Close();
        return PortResult::BadSettings;
    }
    const PortResult opened = port.Open(request.path, tree.ttyClass, ModemLinesFor(lineOptions));
    if (opened != PortResult::Ok) {
        return opened;
    }
    const LineSettings line = WithLineOptions(*settings, lineOptions);
    const PortResult applied = port.Apply(line);
    if (applied != PortResult::Ok) {
        // The refused device is released at once, so it does not stay busy for other
        // programs and for the next open.
        port.Close();
        return applied;
    }
    // Only a line that is open and set keeps its settings for the probe and the next open.
    lineSettings = line;
    std::error_code error;
    openedTarget = std::filesystem::canonical(request.path, error).string();
    const std::optional<PortEntry> entry = PortEntryForPath(request.path, tree);
    openedIdentity = entry ? IdentityOf(*entry) : std::nullopt;
    latencyNote.reset();
    if (entry) {
        LowerLatency(entry->name, request.rxTimeoutMs);
    }
    emit factsChanged();
    return PortResult::Ok;
}

void SerialLink::LowerLatency(const std::string& ttyName, int32_t rxTimeoutMs) {
    std::optional<int> timer = ReadLatencyTimer(tree.ttyClass, ttyName);
    if (!LatencySplitsPackets(timer, rxTimeoutMs)) {
        return;
    }
    // A driver that refuses (or has no such flag) leaves the timer as it was; then the
    // user is told how to lower it, in the port field's tooltip, not in a message.
    if (port.RequestLowLatency() == PortResult::Ok) {
        timer = ReadLatencyTimer(tree.ttyClass, ttyName);
    }
    if (LatencySplitsPackets(timer, rxTimeoutMs)) {
        latencyNote =
            LatencyNote{*timer, LatencyTimerPath(tree.ttyClass, ttyName), ::geteuid() == 0};
    }
}

void SerialLink::Close() {
    if (!IsOpen()) {
        return;
    }
    emit closing();
    port.Discard();
    port.Close();
    latencyNote.reset();
    hangUpWatch->Watch(-1);
    emit factsChanged();
    emit portChanged();
}

bool SerialLink::Probe() {
    return port.IsOpen() && port.Apply(lineSettings) == PortResult::Ok;
}

PortResult SerialLink::ErrorCounts(LineErrorCounts& counts) {
    // The counters are asked nowhere else, so this is the one seam for tests.
    if (errorCountsSource) {
        return errorCountsSource(counts);
    }
    return port.ErrorCounts(counts);
}

OpenFailure SerialLink::LastOpenFailure(PortResult result, const std::string& path) const {
    return DescribeOpenFailure(result, path, port.LastErrno());
}

void SerialLink::ForgetReopenFailure() {
    if (!reopenFailure.isEmpty()) {
        reopenFailure.clear();
        emit factsChanged();
    }
}

PortResult SerialLink::Connect(const OpenRequest& request) {
    settle.stop();
    const PortResult result = Open(request);
    if (result == PortResult::Ok) {
        connectRequested = true;
        ForgetReopenFailure();
        emit opened();
    }
    return result;
}

void SerialLink::Disconnect() {
    settle.stop();  // a settling reopen belongs to the connection this ends
    returnWatch->Stop();
    Close();
    connectRequested = false;
    ForgetReopenFailure();
    emit closed();
}

void SerialLink::Check(bool ok, bool autoConnect, const OpenRequest& request) {
    if (!autoConnect && !ok && IsOpen()) {
        ForgetReopenFailure();
        emit lost();  // the link has just been lost
    }
    if (connectRequested && !IsOpen() && !autoConnect) {
        ForgetReopenFailure();
        emit lost();  // the link stays lost
    }
    if (!ok) {
        settle.stop();
        Close();
    }
    if (!autoConnect) {
        returnWatch->Stop();
        return;
    }
    if (!connectRequested) {
        returnWatch->Stop();
        ForgetReopenFailure();
        emit closed();
        return;
    }
    if (ok) {
        return;
    }
    // Every failure is tried again on the next check: just after a device comes back,
    // the rights on its node and the programs probing it take a moment to settle, so a
    // busy or refused port is often free a second later.
    // The adapter is looked for under any number; another adapter is never opened.
    QString reason;
    const std::optional<std::string> path = ReopenPathFor(request.path, openedIdentity, tree);
    if (!path) {
        reason = AdapterAwayReason(request.path);
    } else {
        if (*path != request.path) {
            emit portMoved(*path);
        }
        OpenRequest moved = request;
        moved.path = *path;
        if (const PortResult result = Open(moved); result == PortResult::Ok) {
            ForgetReopenFailure();
            emit reopened();
            settle.start();  // then settled()
            return;
        } else {
            reason = OpenFailureReason(LastOpenFailure(result, *path));
        }
    }
    if (reason != reopenFailure) {
        reopenFailure = reason;
        emit factsChanged();
    }
    WatchForReturn(request.path);
    emit reopening(reason);
}

void SerialLink::WatchForReturn(const std::string& path) {
    std::vector<std::string> paths;
    if (!path.empty()) {
        paths.push_back(path);
    }
    if (!openedTarget.empty() && openedTarget != path) {
        paths.push_back(openedTarget);
    }
    std::vector<std::string> anyName;
    if (openedIdentity) {
        anyName.push_back(tree.dev);
    }
    returnWatch->Watch(paths, anyName);
}
