// Windows-1251 both ways, checked against the code page's chart; a character the code
// page lacks becomes '?', and leaves the next conversion unaffected.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

#include "platform/text_codec.h"

namespace {

struct CodecCase {
    const char* name;
    QString text;
    std::string bytes;
};

void PrintTo(const CodecCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251 : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1251, EncodesAsTheChartSays) {
    EXPECT_EQ(ToCp1251(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251,
    ::testing::Values(CodecCase{"Latin", QStringLiteral("AT+GMR"), "AT+GMR"},
                      CodecCase{"Cyrillic", QStringLiteral("Привет, ёж"),
                                "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6"},
                      CodecCase{"Symbols", QStringLiteral("№ € ‰"), "\xB9 \x88 \x89"},
                      CodecCase{"Unmappable", QStringLiteral("a中b"), "a?b"},
                      CodecCase{"SubstituteByteKept", QStringLiteral("a\x1A中"), "a\x1A?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251Conversions, OneWithUnmappableCharactersLeavesTheNextOnesClean) {
    EXPECT_EQ(ToCp1251(QStringLiteral("中文")), "??");
    EXPECT_EQ(ToCp1251(QStringLiteral("ok")), "ok");
    EXPECT_EQ(FromCp1251("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
    EXPECT_EQ(ToCp1251(FromCp1251("\xEE\xF2\xE2\xE5\xF2")), "\xEE\xF2\xE2\xE5\xF2");
}

// The program's own table against the system's converter for the code page: every byte
// decodes to the same character, and every character (the basic plane, surrogates left
// out, and beyond it) encodes to the same byte, or to '?' where the converter has none.
TEST(Cp1251Conversions, AgreeWithTheSystemConverterEverywhere) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid());
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        ASSERT_EQ(FromCp1251(std::string_view(&byte, 1)), decoder.decode(QByteArrayView(&byte, 1)))
            << "byte " << b;
    }
    int mismatches = 0;
    std::optional<QStringEncoder> encoder;
    for (char32_t point = 0; point < 0x110000; ++point) {
        if (point >= 0xD800 && point < 0xE000) {
            continue;
        }
        if (!encoder || encoder->hasError()) {
            encoder.emplace("windows-1251", QStringConverter::Flag::Stateless);
        }
        // Not fromUcs4, which takes a leading U+FEFF for a byte order mark and drops it.
        const QChar pair[] = {QChar(QChar::highSurrogate(point)),
                              QChar(QChar::lowSurrogate(point))};
        const QString text = QChar::requiresSurrogates(point)
                                 ? QString(pair, 2)
                                 : QString(QChar(static_cast<char16_t>(point)));
        const QByteArray expected = encoder->encode(text);
        const std::string wanted =
            encoder->hasError() || expected.size() != 1 ? "?" : expected.toStdString();
        if (ToCp1251(text) != wanted && ++mismatches <= 5) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(point);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp1251Conversions, BrokenUtf16BecomesOneQuestionMarkPerCharacter) {
    const QChar lone[] = {QChar(0xD800), QChar(u'a'), QChar(0xDC00)};
    EXPECT_EQ(ToCp1251(QString(lone, 3)), "?a?");
    EXPECT_EQ(ToCp1251(QString::fromUcs4(U"\U0001F600\u0401")), "?\xA8");
}

}  // namespace
