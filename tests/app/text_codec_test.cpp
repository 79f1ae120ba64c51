// Windows-1251 both ways, checked against the code page's chart; a character the code
// page lacks becomes '?', and leaves the next conversion unaffected.
#include <gtest/gtest.h>

#include "platform/text_codec.h"

namespace {

// The name also becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct CodecCase {
    const char* name;
    QString text;
    std::string bytes;
};

// Googletest finds this by the argument's namespace, so it must stay beside CodecCase; without it
// a failure would show the struct as raw bytes.
void PrintTo(const CodecCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251 : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1251, EncodesAsTheChartSays) {
    EXPECT_EQ(ToCp1251(GetParam().text), GetParam().bytes);
}

// 0x1A is the substitute control character. In the last row the one already in the text must stay,
// and only the unmappable character after it becomes '?'.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251,
    ::testing::Values(CodecCase{"Latin", QStringLiteral("AT+GMR"), "AT+GMR"},
                      CodecCase{"Cyrillic", QStringLiteral("Привет, ёж"),
                                "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6"},
                      CodecCase{"Symbols", QStringLiteral("№ € ‰"), "\xB9 \x88 \x89"},
                      CodecCase{"Unmappable", QStringLiteral("a中b"), "a?b"},
                      CodecCase{"SubstituteByteKept", QStringLiteral("a\x1A中"), "a\x1A?"}),
    [](const auto& info) { return std::string(info.param.name); });

// The order matters: the failing conversion runs first, and the later ones would show anything it
// left behind.
TEST(Cp1251Conversions, OneWithUnmappableCharactersLeavesTheNextOnesClean) {
    EXPECT_EQ(ToCp1251(QStringLiteral("中文")), "??");
    EXPECT_EQ(ToCp1251(QStringLiteral("ok")), "ok");
    EXPECT_EQ(FromCp1251("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
    EXPECT_EQ(ToCp1251(FromCp1251("\xEE\xF2\xE2\xE5\xF2")), "\xEE\xF2\xE2\xE5\xF2");
}

}  // namespace
