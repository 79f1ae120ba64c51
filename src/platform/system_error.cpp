#include "platform/system_error.h"

#include <cstring>

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
