#pragma once
// The run-time state that several subsystems share. Counters and times are 32-bit.
#include <cstdint>

#include "platform/text_codec.h"

// The status of the device's input queue, as the receive tick reads it.
struct ComStat {
    int32_t cbInQue = 0;
};

struct AppState {
    // Serial link (the link itself: serial/serial_link.h)
    bool startupScan = false;
    ComStat comStat;

    // Receive and statistics
    int32_t rxTimeoutMs = 0;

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
    bool cancelClose = false;
};
