#include "serial/line_readback.h"

#include <termios.h>

namespace {

uint8_t DataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

uint8_t StopBitsOf(tcflag_t cflag) {
    if ((cflag & CSTOPB) == 0) {
        return OneStopBit;
    }
    return (cflag & CSIZE) == CS5 ? OneAndHalfStopBits : TwoStopBits;
}

uint8_t ParityOf(tcflag_t cflag) {
    if ((cflag & PARENB) == 0) {
        return NoParity;
    }
    // "Sticky" parity: the odd flag then means a bit of 1.
    if ((cflag & CMSPAR) != 0) {
        return (cflag & PARODD) != 0 ? MarkParity : SpaceParity;
    }
    return (cflag & PARODD) != 0 ? OddParity : EvenParity;
}

FlowControl FlowOf(const termios& attributes) {
    if ((attributes.c_cflag & CRTSCTS) != 0) {
        return FlowControl::RtsCts;
    }
    constexpr tcflag_t kBothWays = IXON | IXOFF;
    if ((attributes.c_iflag & kBothWays) == kBothWays) {
        return FlowControl::XonXoff;
    }
    return FlowControl::None;
}

}  // namespace

LineSettings LineOfTermios(const termios& attributes, uint32_t baudRate) {
    return LineSettings{baudRate, DataBitsOf(attributes.c_cflag), ParityOf(attributes.c_cflag),
                        StopBitsOf(attributes.c_cflag), FlowOf(attributes)};
}

LineReadBack CompareReadBack(const termios& wanted, uint32_t wantedBaud, const termios& readBack,
                             std::optional<uint32_t> readBaud) {
    // Both sides are read the same way, so a setting with two spellings (two stop bits
    // with 5 data bits are one and a half) never shows as a difference.
    return LineReadBack{LineOfTermios(wanted, wantedBaud),
                        LineOfTermios(readBack, readBaud.value_or(wantedBaud))};
}
