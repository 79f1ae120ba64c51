#pragma once
// The link to the device: the port, its line settings and options, the user's wish to be
// connected, the once-a-second check, the automatic reopen with its settling time, the
// hang-up watch, and why the reopen fails. It reads no widget: the window hands it the
// port path and the port bar's texts, and shows what it reports through its signals.
//
// While a reopen is wanted and fails, the folders where the device would show up again
// are watched, so its return starts the check's reopen at once (deviceMayBeBack); the
// once-a-second check stays the way back where nothing can be watched.
//
// A reopened device is given two seconds to come up before settled() is reported. The
// settling time is a single-shot timer, not a wait, so the window stays live meanwhile.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "serial/latency.h"
#include "serial/line_options.h"
#include "serial/line_settings.h"
#include "serial/open_failure.h"
#include "serial/port_bar_settings.h"
#include "serial/port_identity.h"
#include "serial/port_list.h"
#include "serial/serial_port.h"

class DeviceReturnWatch;
class HangUpWatch;
struct LineErrorCounts;

// What an open asks for, as the port bar shows it at that moment.
struct OpenRequest {
    std::string path;         // the device path, in the file system's encoding; empty: none chosen
    PortBarChoice line;       // the rate, data bits and stop bits
    int32_t rxTimeoutMs = 0;  // TimeRX: decides whether the latency timer splits packets
};

class SerialLink : public QObject {
    Q_OBJECT
  public:
    // How long a reopened device is given to come up (a board that restarts at the open)
    // before the step after a connection.
    static constexpr int kReopenSettleMs = 2000;
    // How often the window's check looks at the link (CheckConnect).
    static constexpr int kCheckIntervalMs = 1000;

    explicit SerialLink(PortTree tree, QObject* parent = nullptr);
    ~SerialLink() override;

    // Where the port list, the device nodes and the stable names of adapters are.
    PortTree& Tree() { return tree; }
    const PortTree& Tree() const { return tree; }

    // The device of the last open; closed when none. The port is open exactly when it
    // holds a device: one source of truth.
    SerialPort& Port() { return port; }
    const SerialPort& Port() const { return port; }
    bool IsOpen() const { return port.IsOpen(); }
    // The settings of the line last opened and set: kept for the probe and the next open.
    const LineSettings& Settings() const { return lineSettings; }
    // Parity and flow control for the next open, DTR and RTS at once.
    const LineOptions& Options() const { return lineOptions; }
    // The modem lines change at once on the open port; the rest waits for the next open.
    void SetOptions(const LineOptions& options);
    // The adapter of the last successful open: a reopen looks for it under any number.
    const std::optional<PortIdentity>& OpenedIdentity() const { return openedIdentity; }
    // Set while the open port's latency timer splits packets.
    const std::optional<LatencyNote>& Latency() const { return latencyNote; }
    // Why the automatic reopen fails while it goes on; empty in any other state.
    const QString& ReopenFailure() const { return reopenFailure; }
    // The user has connected and not disconnected since (the tag of BTConnect).
    bool ConnectRequested() const { return connectRequested; }
    // Counts the settling time after an automatic reopen; stopped when the port closes or
    // the user connects, so settled() always belongs to the open port.
    QTimer* SettleTimer() { return &settle; }

    // Opens the device of the request with the line settings of its port bar: Ok, or why
    // not. Whatever the outcome, portChanged() follows.
    PortResult Open(const OpenRequest& request);
    // Closes the open port: closing() before (the packets going out are dropped), then
    // the port is purged and closed, then portChanged().
    void Close();
    // The line is still there: the port is open and takes its settings again.
    bool Probe();
    // The driver's error counters of the open port; errorCountsSource stands in for
    // them when set (a pseudo-terminal, the tests' device, keeps none).
    PortResult ErrorCounts(LineErrorCounts& counts);
    std::function<PortResult(LineErrorCounts&)> errorCountsSource;

    // The user's connect: an open that, when it succeeds, is wanted from now on
    // (opened()). A settling reopen belongs to the connection this ends.
    PortResult Connect(const OpenRequest& request);
    // The user's disconnect: the port closes and no connection is wanted (closed()).
    void Disconnect();
    // The check's steps after its probe, ok being the probe's result: the close of a dead
    // port and, with autoConnect, the reopen of the adapter last opened (under any number;
    // portMoved() tells the path it has now). request is what the port bar shows.
    void Check(bool ok, bool autoConnect, const OpenRequest& request);
    // Why the last open failed, for the user.
    OpenFailure LastOpenFailure(PortResult result, const std::string& path) const;

  signals:
    // The states of the link, for the port field: connected by the user, lost (and not
    // being reopened), reopening with its reason, reopened, no connection wanted.
    void opened();
    void lost();
    void reopening(const QString& reason);
    void reopened();
    void closed();
    // A reopened port has had its settling time: the step after a connection.
    void settled();
    // An open was asked for with no port chosen; it fails as NotFound.
    void noPortChosen();
    // The adapter to reopen is now at path (after a replug under a new number).
    void portMoved(const std::string& path);
    // The port is about to close.
    void closing();
    // After every open attempt and every close: the descriptor to watch has changed.
    void portChanged();
    // The descriptor has hung up: nothing more comes from the device.
    void hungUp();
    // While the reopen fails: a name where the device would show up again has appeared
    // or changed. The check's steps are worth running now.
    void deviceMayBeBack();
    // What the port field's tooltip shows has changed (options, line, reason, latency).
    void factsChanged();

  private:
    PortResult OpenDevice(const OpenRequest& request);
    // After an open: asks the driver for low latency when the adapter's timer would split
    // packets at rxTimeoutMs, and notes it when that does not help.
    void LowerLatency(const std::string& ttyName, int32_t rxTimeoutMs);
    // Every state but the reopen forgets why the reopen failed.
    void ForgetReopenFailure();
    // Watches for the device's return while the reopen fails, from the path the port bar
    // shows, the device the last open reached behind it, and (for an adapter that may
    // return under another number) the folder of device nodes.
    void WatchForReturn(const std::string& path);

    PortTree tree;
    SerialPort port;
    LineSettings lineSettings;
    LineOptions lineOptions;
    std::optional<PortIdentity> openedIdentity;
    std::optional<LatencyNote> latencyNote;
    QString reopenFailure;
    bool connectRequested = false;
    QTimer settle;
    HangUpWatch* hangUpWatch = nullptr;
    DeviceReturnWatch* returnWatch = nullptr;
    std::string openedTarget;  // the device node the last open reached, links followed
};
