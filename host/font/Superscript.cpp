/*
 * Shapes a number's decimal digits in the face and places each glyph at the running width plus its
 * own offset, scaled from design units to the superscript size.
 */
#include "font/Superscript.h"

#include <string>

namespace host::font {

SuperscriptFigures SetSuperscript(const Face& face, double textSize, int number) {
    SuperscriptFigures out;
    // NaN also fails this test, giving empty figures.
    if (!(textSize > 0)) return out;
    std::u32string digits;
    for (char c : std::to_string(number)) digits.push_back(static_cast<char32_t>(c));
    std::vector<ShapedGlyph> shaped;
    face.Shape(digits, shaped);
    out.size = textSize * kSuperscriptSize;
    out.rise = textSize * kSuperscriptRise;
    const double scale = out.size / face.UnitsPerEm();
    for (const ShapedGlyph& g : shaped) {
        out.glyphs.push_back(g.id);
        out.x.push_back(out.width + g.xOffset * scale);
        out.width += g.advance * scale;
    }
    return out;
}

}  // namespace host::font
