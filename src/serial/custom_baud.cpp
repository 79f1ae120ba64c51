// Only this file sees termios2; see custom_baud.h.
#include "serial/custom_baud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetCustomBaud(int fd, uint32_t baud) {
    struct termios2 attributes {};
    if (::ioctl(fd, TCGETS2, &attributes) != 0) {
        return false;
    }
    // An input speed field of zero makes the input speed follow the output speed, so a
    // later standard rate set through <termios.h> changes both again.
    attributes.c_cflag &= ~(CBAUD | CIBAUD);
    attributes.c_cflag |= BOTHER;
    attributes.c_ospeed = baud;
    attributes.c_ispeed = baud;
    return ::ioctl(fd, TCSETS2, &attributes) == 0;
}

std::optional<uint32_t> OutputBaud(int fd) {
    struct termios2 attributes {};
    if (::ioctl(fd, TCGETS2, &attributes) != 0) {
        return std::nullopt;
    }
    return attributes.c_ospeed;
}

std::optional<LineSpeeds> ReadSpeeds(int fd) {
    struct termios2 attributes {};
    if (::ioctl(fd, TCGETS2, &attributes) != 0) {
        return std::nullopt;
    }
    const bool customOutput = (attributes.c_cflag & CBAUD) == BOTHER;
    const bool customInput = ((attributes.c_cflag & CIBAUD) >> IBSHIFT) == BOTHER;
    return LineSpeeds{attributes.c_ispeed, attributes.c_ospeed, customOutput || customInput};
}

bool RestoreSpeeds(int fd, const LineSpeeds& speeds) {
    struct termios2 attributes {};
    if (::ioctl(fd, TCGETS2, &attributes) != 0) {
        return false;
    }
    attributes.c_ispeed = speeds.input;
    attributes.c_ospeed = speeds.output;
    return ::ioctl(fd, TCSETS2, &attributes) == 0;
}
