// Footnote numbers as they are set: superscript figures at 60 % of the text size, raised by 35 % of it. The
// composer leaves room for them (a reference mark is as wide as its figures, a footnote's first line starts
// after its number and a small gap) and the renderer draws them there, from this one description.
#pragma once

#include <cstdint>
#include <vector>

#include "font/Face.h"

namespace host::font {

constexpr double kSuperscriptSize = 0.6;   // of the text size
constexpr double kSuperscriptRise = 0.35;  // of the text size
constexpr double kFootnoteNumberGap = 2;   // points between a footnote's number and its text

struct SuperscriptFigures {
    double size = 0;  // point size of the figures
    double rise = 0;  // how far their baseline lies above the text's
    double width = 0;
    std::vector<std::uint32_t> glyphs;
    std::vector<double> x;  // from the figures' start
};

// `number` set in superscript figures of `face` beside text of `textSize` points; nothing for a size that is not
// positive.
SuperscriptFigures SetSuperscript(const Face& face, double textSize, int number);

}  // namespace host::font
