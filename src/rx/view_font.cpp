#include "rx/view_font.h"

#include <QFontMetricsF>
#include <QString>
#include <QtMath>

#include "rx/view_encoding.h"

namespace {

Glyph Measure(const QFontMetricsF& metrics, char32_t code) {
    if (code == QChar::SoftHyphen) {
        return {};  // hidden inside a line (CharMetrics::softHyphen at its end)
    }
    if (QChar::requiresSurrogates(code)) {
        return {qRound(metrics.horizontalAdvance(QString::fromUcs4(&code, 1)) * kFixedScale), 0};
    }
    const QChar c(static_cast<char16_t>(code));
    const qreal bearing = metrics.rightBearing(c);
    return {qRound(metrics.horizontalAdvance(c) * kFixedScale),
            bearing < 0 ? qRound(-bearing * kFixedScale) : 0};
}

}  // namespace

CharMetrics ViewMetrics(const QFont& font) {
    CharMetrics m;
    const QFontMetricsF fontMetrics(font);
    m.measure = [fontMetrics](char32_t code) { return Measure(fontMetrics, code); };
    m.softHyphen = qRound(fontMetrics.horizontalAdvance(QChar(QChar::SoftHyphen)) * kFixedScale);
    for (int b = 0; b < 256; ++b) {
        const Glyph glyph = m.Of(ViewCharacter(static_cast<unsigned char>(b)));
        m.advance[b] = glyph.advance;
        m.overhang[b] = glyph.overhang;
    }
    return m;
}

QFont UnshapedFont(QFont font) {
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}
