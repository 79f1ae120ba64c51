// A row drawn as glyphs gives the same pixels as Qt's own drawText of the same text in
// the view's font, characters from fallback fonts included; rows the glyphs alone cannot
// draw go to the text layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <string>

#include "rx/row_painter.h"
#include "rx/view_font.h"

namespace {

// How a row is drawn: as glyphs (from the view's font or the fallback font the layout
// picks for a character), or by the text layout.
enum class DrawnBy { Glyphs, Layout };

struct RowCase {
    const char* name;
    std::u16string text;
    DrawnBy drawnBy;
    friend void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }
};

class RowPainterPixels : public ::testing::TestWithParam<RowCase> {};

QImage Blank(const QFont& font) {
    QImage image(640, qCeil(QFontMetricsF(font).height()) + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST_P(RowPainterPixels, SameAsQtsDrawText) {
    const RowCase& c = GetParam();
    for (const int pixels : {11, 13, 17}) {
        SCOPED_TRACE(pixels);
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        const QFont unshaped = UnshapedFont(font);
        const CharMetrics metrics = ViewMetrics(unshaped);
        const QPointF origin(4.0, qCeil(QFontMetricsF(unshaped).ascent()) + 2);

        QImage byQt = Blank(unshaped);
        {
            QPainter painter(&byQt);
            painter.setFont(unshaped);
            painter.setPen(Qt::black);
            painter.drawText(origin, QString::fromStdU16String(c.text));
        }
        QImage byRows = Blank(unshaped);
        RowPainter rows;
        rows.SetFont(unshaped);
        {
            QPainter painter(&byRows);
            painter.setPen(Qt::black);
            EXPECT_EQ(rows.Draw(painter, origin, c.text, metrics), c.drawnBy == DrawnBy::Glyphs);
        }
        EXPECT_TRUE(byRows == byQt);
        EXPECT_FALSE(byRows == Blank(unshaped)) << "nothing drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowPainterPixels,
    ::testing::Values(
        RowCase{"Nmea", u"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9*47", DrawnBy::Glyphs},
        RowCase{"TimeStamped", u" [ 12:00:00:001 < ] OK", DrawnBy::Glyphs},
        RowCase{"Cyrillic", u"Привет, мир! Ёж съел щи", DrawnBy::Glyphs},
        RowCase{"ControlPictures", u"a\u2409b\u240D\u240A\u2400", DrawnBy::Glyphs},
        RowCase{"BinaryInAscii", u"\u2400A\u2401\u0411\u241F\u2421x\u2409\u2409yz",
                DrawnBy::Glyphs},
        RowCase{"Latin1AndGreek", u"¡¿ÀÉÑß «αβγ» ±§©", DrawnBy::Glyphs},
        RowCase{"Arrows", u"← ↑ → ↓ ≤ ≥ ∞", DrawnBy::Glyphs},
        RowCase{"Ideographs", u"中文 日本語", DrawnBy::Layout},
        RowCase{"SoftHyphensInside", u"co\u00ADop\u00AD\u00ADerate", DrawnBy::Glyphs},
        RowCase{"SoftHyphenEndingTheRow", u"co\u00AD", DrawnBy::Layout},
        RowCase{"UndecodableBytes", u"\u2400\uFFFDab\uFFFD\u0416\uFFFD", DrawnBy::Glyphs},
        RowCase{"CombiningMark", u"e\u0301te\u0301", DrawnBy::Layout},
        RowCase{"Hebrew", u"abc שלום", DrawnBy::Layout},
        RowCase{"JoinerAndDirectionMark", u"a\u200Db\u200Fc", DrawnBy::Layout},
        RowCase{"SurrogatePair", u"ok \U0001F600", DrawnBy::Layout}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
