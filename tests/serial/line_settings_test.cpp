// Numbers typed or chosen in the port bar.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "serial/line_settings.h"

namespace {

// Runs ParsePositiveNumber over a table of texts, each paired with the number expected or with an
// empty optional for a refusal. Blanks and tabs around the digits are accepted, but anything else
// beside them refuses the whole text.
struct NumberRow {
    const char* name;
    friend void PrintTo(const NumberRow& row, std::ostream* out) { *out << row.name; }
    std::string text;
    std::optional<uint32_t> expected;
};

class ParsePositiveNumberRows : public ::testing::TestWithParam<NumberRow> {};

// The optionals are compared whole, so a refusal cannot be mistaken for a parsed 0.
TEST_P(ParsePositiveNumberRows, ReadsTheWholeText) {
    EXPECT_EQ(ParsePositiveNumber(GetParam().text), GetParam().expected);
}

// The limit is tested on both sides: 4294967295 fits in 32 bits, while 4294967296 must be refused
// and not wrap round to 0. Zero is refused in any length, though leading zeros are fine: "007"
// gives 7.
INSTANTIATE_TEST_SUITE_P(
    LineSettings, ParsePositiveNumberRows,
    ::testing::Values(
        NumberRow{"Plain", "9600", 9600u}, NumberRow{"SingleDigit", "5", 5u},
        NumberRow{"BlanksAround", "  115200 ", 115200u},
        NumberRow{"TabsAround", "\t250000\t", 250000u}, NumberRow{"LeadingZeros", "007", 7u},
        NumberRow{"LargestUnsigned32", "4294967295", 4294967295u},
        NumberRow{"JustAboveUnsigned32", "4294967296", std::nullopt},
        NumberRow{"FarTooLong", "99999999999999999999999", std::nullopt},
        NumberRow{"Zero", "0", std::nullopt}, NumberRow{"Zeros", "000", std::nullopt},
        NumberRow{"Empty", "", std::nullopt}, NumberRow{"OnlyBlanks", "   ", std::nullopt},
        NumberRow{"Negative", "-5", std::nullopt}, NumberRow{"PlusSign", "+5", std::nullopt},
        NumberRow{"TrailingLetter", "12a", std::nullopt},
        NumberRow{"BlankInside", "1 2", std::nullopt}, NumberRow{"Fraction", "1,5", std::nullopt},
        NumberRow{"Hexadecimal", "0x10", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberRow>& info) { return std::string(info.param.name); });

}  // namespace
