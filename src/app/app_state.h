#pragma once
// The run-time state that several subsystems share. Counters and times are 32-bit.
#include <array>
#include <cstdint>

#include "serial/line_settings.h"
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
    int connectRequested = 0;  // the tag of BTConnect
    bool startupScan = false;
    ComStat comStat;

    // Receive and statistics
    int32_t rxTimeoutMs = 0;
    int32_t sendCount = 0;
    int32_t readCount = 0;
    int32_t minReadGap = kNoReadGap;
    int32_t maxReadGap = 0;
    int32_t lastRxActivity = 0;
    std::array<char, kRxBufferSize> rxBuffer{};
    int32_t rxCount = 0;
    uint32_t rxTotalBytes = 0;  // byte totals count on past 2^31
    uint32_t txTotalBytes = 0;
    bool rxBusy = false;

    // Sending
    bool sendBusy = false;
    bool fileMode = false;
    int32_t playbackIndex = 0;
    int32_t lastPeriodSend = 0;
    bool doneMessagePending = false;

    // Display and files
    int32_t logFontSize = 8;
    int32_t currentList = 1;
    bool editorMode = false;  // the tag of EditAllCmd
    // The user changed the macro library since it was loaded or last saved; the names
    // that showing an unnamed list gives it are no change of the user's.
    bool macrosChanged = false;
    bool cancelClose = false;
    bool logFileOpen = false;
    bool logToFile = false;
};
