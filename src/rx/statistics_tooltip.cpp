#include "rx/statistics_tooltip.h"

std::string StatisticsToolTip(const std::string& lineErrors, int32_t givenUpPackets) {
    std::string text = lineErrors;
    if (givenUpPackets > 0) {
        if (!text.empty()) {
            text += '\n';
        }
        text += "Пакетов не отправлено (линия не принимала байты): ";
        text += std::to_string(givenUpPackets);
    }
    return text;
}
