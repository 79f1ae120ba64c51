// The statistics panel's tooltip: the line's errors, the given-up packets and the wrong
// checksums, each on a line of its own when there is something to tell.
#include <gtest/gtest.h>

#include "rx/statistics_tooltip.h"

namespace {

// Compares the whole tooltip text with a table of rows, one run of the test for each row. The rows
// go from nothing to tell, through one part alone, to all three together. Since the strings are
// compared whole, they fix the order of the parts, the single newline between them and the absence
// of one at the end; a count of zero or an empty error text must leave no blank line behind.
struct ToolTipCase {
    const char* name;
    std::string lineErrors;
    int32_t givenUp;
    std::string text;
    // Stands last with a default, so rows without wrong checksums can leave it out.
    int32_t badChecksums = 0;
    friend void PrintTo(const ToolTipCase& row, std::ostream* out) { *out << row.name; }
};

class StatisticsToolTipText : public ::testing::TestWithParam<ToolTipCase> {};

TEST_P(StatisticsToolTipText, TellsWhatThereIs) {
    const ToolTipCase& c = GetParam();
    EXPECT_EQ(StatisticsToolTip(c.lineErrors, c.givenUp, c.badChecksums), c.text);
}

const std::string kErrors = "Ошибки линии с подключения: кадр 1";
const std::string kOneGivenUp = "Пакетов не отправлено (линия не принимала байты): 1";
const std::string kBadChecksums = "Пакетов с неверной контрольной суммой: 2";

INSTANTIATE_TEST_SUITE_P(
    Statistics, StatisticsToolTipText,
    ::testing::Values(ToolTipCase{"NothingToTell", "", 0, ""},
                      ToolTipCase{"LineErrorsOnly", kErrors, 0, kErrors},
                      ToolTipCase{"GivenUpOnly", "", 1, kOneGivenUp},
                      ToolTipCase{"BothOnTwoLines", kErrors, 1, kErrors + "\n" + kOneGivenUp},
                      ToolTipCase{"ManyGivenUp", "", 63,
                                  "Пакетов не отправлено (линия не принимала байты): 63"},
                      ToolTipCase{"BadChecksumsOnly", "", 0, kBadChecksums, 2},
                      ToolTipCase{"AllThreeInOrder", kErrors, 1,
                                  kErrors + "\n" + kOneGivenUp + "\n" + kBadChecksums, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
