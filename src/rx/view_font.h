#pragma once
// The font the log view draws in, and the advances of its characters in that font as the
// wrap counts them: in the text layout's fixed point, as Qt's own layout measures them.
#include <QFont>

#include "rx/line_wrap.h"

// The text layout's fixed point: 1/64 pixel.
constexpr int kFixedScale = 64;

// The advances of the characters the view shows, in that font: the table of the
// Windows-1251 characters at once, any other character when it is first needed.
CharMetrics ViewMetrics(const QFont& font);
// The font as the view draws it: without shaping, every character its own glyph.
QFont UnshapedFont(QFont font);
