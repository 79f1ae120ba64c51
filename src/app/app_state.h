#pragma once
// The run-time state that several subsystems share. Counters and times are 32-bit.
#include <QString>
#include <array>
#include <cstdint>

#include <optional>

#include "platform/text_codec.h"
#include "serial/latency.h"
#include "serial/line_options.h"
#include "serial/line_settings.h"
#include "serial/port_identity.h"
#include "serial/serial_port.h"

constexpr int kRxBufferSize = 2048;
// The smallest read gap before any was measured.
constexpr int32_t kNoReadGap = 2147483647;

// The status of the device's input queue, as the receive tick reads it.
struct ComStat {
    int32_t cbInQue = 0;
};

struct AppState {
    // Serial link
    SerialPort portHandle;  // the device of the last open; closed when none
    // The port is open exactly when its handle holds a device: one source of truth.
    bool PortOpen() const { return portHandle.IsOpen(); }
    LineSettings lineSettings;
    // The choices of the port bar's context menu: parity and flow control for the next
    // open, DTR and RTS at once.
    LineOptions lineOptions;
    // The adapter of the last successful open: a reopen looks for it under any number.
    std::optional<PortIdentity> openedIdentity;
    // Set while the open port's latency timer splits packets.
    std::optional<LatencyNote> latencyNote;
    // Why the automatic reopen fails, told by the port box while it goes on; empty else.
    QString reopenFailure;
    int connectRequested = 0;  // the tag of BTConnect
    bool startupScan = false;
    ComStat comStat;

    // Receive and statistics
    int32_t rxTimeoutMs = 0;
    int32_t readCount = 0;
    int32_t minReadGap = kNoReadGap;
    int32_t maxReadGap = 0;
    int32_t lastRxActivity = 0;
    std::array<char, kRxBufferSize> rxBuffer{};
    int32_t rxCount = 0;
    uint32_t rxTotalBytes = 0;  // byte totals count on past 2^31
    bool rxBusy = false;

    // Display and files
    int32_t logFontSize = 8;
    // The device's text encoding, chosen in the log view's context menu: how the view
    // decodes the entries, how the filter and the typed commands become bytes.
    TextEncoding textEncoding = TextEncoding::Cp1251;
    // The colours of the log and command fields as the settings file stores them
    // (0x00BBGGRR, or 0xFF00000n for system colour n): the button face and the window
    // text at start, then a preset or the settings file.
    uint32_t fieldBackColour = 0xFF00000F;
    uint32_t fieldTextColour = 0xFF000008;
    int32_t currentList = 1;
    bool editorMode = false;  // the tag of EditAllCmd
    // The user changed the macro library since it was loaded or last saved; the names
    // that showing an unnamed list gives it are no change of the user's.
    bool macrosChanged = false;
    bool cancelClose = false;
    bool logFileOpen = false;
    bool logToFile = false;
};
