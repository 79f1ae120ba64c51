#include "rx/statistics_tooltip.h"

namespace {

void AddCount(std::string& text, const char* label, int32_t count) {
    if (count <= 0) {
        return;
    }
    if (!text.empty()) {
        text += '\n';
    }
    text += label;
    text += std::to_string(count);
}

}  // namespace

std::string StatisticsToolTip(const std::string& lineErrors, int32_t givenUpPackets,
                              int32_t badChecksums) {
    std::string text = lineErrors;
    AddCount(text, "Пакетов не отправлено (линия не принимала байты): ", givenUpPackets);
    AddCount(text, "Пакетов с неверной контрольной суммой: ", badChecksums);
    return text;
}
