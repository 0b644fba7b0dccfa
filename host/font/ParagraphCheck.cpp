/*
 * Checks a Paragraph and returns the first problem found as a message, or an empty string when
 * there is none. Style runs are walked in order against a running expected start, which catches
 * gaps, overlaps and runs past the end. Indents, the three spacing triples, tab positions and
 * hyphenation minimums are then checked against fixed bounds.
 */
#include "font/ParagraphCheck.h"

#include <cmath>
#include <limits>

namespace host::font {

namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

std::string CheckParagraph(const Paragraph& p) {
    constexpr auto kMax = std::numeric_limits<TextIndex>::max();
    if (p.storyStart < 0) return "paragraph start index is negative";
    // Compared by subtraction so that the sum below cannot overflow: with storyStart at kMax - 10,
    // at most 10 characters pass.
    if (p.text.size() > static_cast<std::size_t>(kMax - p.storyStart)) return "paragraph text is too long";
    const TextIndex end = p.storyStart + static_cast<TextIndex>(p.text.size());
    TextIndex expected = p.storyStart;
    for (const StyleRun& r : p.runs) {
        if (r.start != expected) return "style runs must cover the paragraph in order without gaps or overlaps";
        // Bounding the length by what is left before end keeps expected from overflowing; a
        // zero-length run passes.
        if (r.length < 0 || r.length > end - r.start) return "style run length out of range";
        expected += r.length;
        const CharStyle& s = r.style;
        if (!Finite(s.pointSize) || s.pointSize <= 0 || s.pointSize > 10000) return "point size out of range";
        if (!Finite(s.tracking) || std::abs(s.tracking) > 100) return "tracking out of range";
        if (!Finite(s.horizontalScale) || s.horizontalScale <= 0 || s.horizontalScale > 100)
            return "horizontal scale out of range";
        if (!Finite(s.verticalScale) || s.verticalScale <= 0 || s.verticalScale > 100)
            return "vertical scale out of range";
    }
    // Runs that stop short of the text fail here; with no runs, only an empty text passes.
    if (expected != end) return "style runs do not cover the paragraph";

    const ParaStyle& st = p.style;
    for (double v : {st.firstLineIndent, st.leftIndent, st.rightIndent})
        if (!Finite(v) || std::abs(v) > 1e6) return "indent out of range";
    struct Triple {
        const char* name;
        SpacingRange r;
        double low, high;
        bool lowOpen;
    };
    // lowOpen excludes the low bound itself, so glyph scaling must be above 0 while word spacing
    // may be 0.
    for (const Triple& t : {Triple{"word spacing", st.wordSpacing, 0, 100, false},
                            Triple{"letter spacing", st.letterSpacing, -100, 100, false},
                            Triple{"glyph scaling", st.glyphScaling, 0, 100, true}}) {
        for (double v : {t.r.minimum, t.r.desired, t.r.maximum})
            if (!Finite(v) || v < t.low || (t.lowOpen && v == t.low) || v > t.high)
                return std::string(t.name) + " out of range";
        // Values out of order by no more than 1e-8 are accepted.
        if (t.r.minimum > t.r.desired + 1e-8 || t.r.desired > t.r.maximum + 1e-8)
            return std::string(t.name) + ": minimum, desired and maximum out of order";
    }
    for (const TabStop& t : st.tabStops)
        if (!Finite(t.position) || t.position < 0 || t.position > 1e6) return "tab stop position out of range";
    const Hyphenator::Options& h = st.hyphenation.options;
    if (h.minWordLength < 1 || h.minBefore < 1 || h.minAfter < 1) return "hyphenation minimums must be at least 1";
    return {};
}

}  // namespace host::font
