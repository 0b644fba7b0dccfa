#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "font/LineBreaker.h"
#include "font/WordCache.h"
#include "support/CaseName.h"

namespace host::font {
namespace {

constexpr TextIndex kStart = 100;  // paragraphs start inside a story, to catch index mix-ups

const std::u32string kProse =
    U"Printers once set every line by hand, sliding metal letters into a composing stick until the measure "
    U"was full. When a word would not fit, the compositor had three honest choices: squeeze the spaces, stretch "
    U"them, or break the word with a hyphen and carry the rest to the next line. Good typesetting hides these "
    U"decisions so thoroughly that readers never notice them, yet every paragraph on a page is the outcome of "
    U"hundreds of small compromises between even colour and tidy edges.\r";

const Face& Serif() { return FaceRegistry::Instance().Default(); }
const Face& SerifBold() { return *FaceRegistry::Instance().Find("Liberation Serif", "Bold").face; }

CharStyle Style10() {
    CharStyle s;
    s.face = &Serif();
    s.pointSize = 10;
    return s;
}

// A paragraph with one style run unless runs are added.
struct Para {
    std::u32string text;
    std::vector<StyleRun> runs;
    ParaStyle style;
    Para(std::u32string t, CharStyle cs = Style10(), ParaStyle ps = {}) : text(std::move(t)), style(ps) {
        runs.push_back(StyleRun{kStart, static_cast<TextIndex>(text.size()), std::move(cs)});
    }
    Paragraph Get() const { return Paragraph{text, kStart, runs, style, {}}; }
};

LineBreaker Prepared(const Para& p) {
    LineBreaker b;
    EXPECT_TRUE(b.Prepare(p.Get())) << b.Error();
    return b;
}

// Breaks the whole paragraph at one width, checking that the lines cover it without gaps.
std::vector<Line> BreakAll(const LineBreaker& b, double width) {
    std::vector<Line> lines;
    for (TextIndex i = b.ParagraphStart(); i < b.ParagraphEnd();) {
        Line line = b.NextLine(i, width, i == b.ParagraphStart());
        EXPECT_EQ(line.first, i);
        EXPECT_GT(line.length, 0);
        if (line.length <= 0) break;
        i += line.length;
        lines.push_back(std::move(line));
    }
    if (!lines.empty()) {
        EXPECT_EQ(lines.back().endedBy, LineEnd::ParagraphEnd);
    }
    return lines;
}

std::vector<Line> BreakAll(const Para& p, double width) { return BreakAll(Prepared(p), width); }

std::u32string LineText(const Para& p, const Line& line) { return p.text.substr(line.first - kStart, line.length); }

bool Hanging(char32_t c) { return c == U' ' || c == U'\r' || c == U'\n' || c == 0x2028; }

// The content width that the glyph runs add up to (hanging spaces and breaks left out, hyphen counted).
double WidthFromRuns(const Para& p, const Line& line) {
    double pen = 0, content = 0;
    for (const GlyphRun& r : line.runs)
        for (std::size_t g = 0; g < r.glyphs.size(); ++g) {
            pen += r.advances[g];
            if (!Hanging(p.text[r.clusters[g] - kStart])) content = pen;
        }
    return content;
}

void ExpectRunsConsistent(const Para& p, const Line& line) {
    TextIndex next = line.first;
    for (const GlyphRun& r : line.runs) {
        EXPECT_EQ(r.firstIndex, next);
        next += r.charCount;
        ASSERT_EQ(r.glyphs.size(), r.x.size());
        ASSERT_EQ(r.glyphs.size(), r.advances.size());
        ASSERT_EQ(r.glyphs.size(), r.clusters.size());
    }
    EXPECT_EQ(next, line.first + line.length);
    EXPECT_NEAR(WidthFromRuns(p, line), line.width, 1e-9);
}

// ---- the tightening property ------------------------------------------------------------------------------

struct TighterCase {
    const char* name;
    Alignment alignment;
    bool hyphenate;
    std::function<void(CharStyle&, ParaStyle&)> tighten;
    friend void PrintTo(const TighterCase& c, std::ostream* os) { *os << c.name; }
};

class TighterSettingTest : public ::testing::TestWithParam<TighterCase> {};

TEST_P(TighterSettingTest, NeverAddsLinesAndSometimesRemovesOne) {
    const TighterCase& c = GetParam();
    ParaStyle ps;
    ps.alignment = c.alignment;
    ps.hyphenation.enabled = c.hyphenate;
    Para loose(kProse, Style10(), ps);
    Para tight = loose;
    c.tighten(tight.runs[0].style, tight.style);
    const LineBreaker looseBreaker = Prepared(loose), tightBreaker = Prepared(tight);
    int removed = 0;
    for (double width = 20; width <= 320; width += 1.5) {
        const std::size_t looseLines = BreakAll(looseBreaker, width).size();
        const std::size_t tightLines = BreakAll(tightBreaker, width).size();
        EXPECT_LE(tightLines, looseLines) << "width " << width;
        removed += tightLines < looseLines;
    }
    EXPECT_GT(removed, 0) << "the tighter setting never saved a line";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TighterSettingTest,
    ::testing::Values(
        TighterCase{"Tracking", Alignment::Left, false, [](CharStyle& cs, ParaStyle&) { cs.tracking = -0.01; }},
        TighterCase{"PointSize", Alignment::Left, false, [](CharStyle& cs, ParaStyle&) { cs.pointSize = 9.8; }},
        TighterCase{"HorizontalScale", Alignment::Justified, false,
                    [](CharStyle& cs, ParaStyle&) { cs.horizontalScale = 0.97; }},
        TighterCase{"DesiredWordSpacing", Alignment::Right, false,
                    [](CharStyle&, ParaStyle& ps) { ps.wordSpacing.desired = 0.85; }},
        TighterCase{"MinimumWordSpacing", Alignment::Justified, false,
                    [](CharStyle&, ParaStyle& ps) { ps.wordSpacing.minimum = 0.6; }},
        TighterCase{"MinimumLetterSpacing", Alignment::Justified, false,
                    [](CharStyle&, ParaStyle& ps) { ps.letterSpacing.minimum = -0.06; }},
        TighterCase{"MinimumGlyphScaling", Alignment::JustifiedAll, false,
                    [](CharStyle&, ParaStyle& ps) { ps.glyphScaling.minimum = 0.97; }},
        TighterCase{"TrackingWithHyphenation", Alignment::Justified, true,
                    [](CharStyle& cs, ParaStyle&) { cs.tracking = -0.01; }}),
    CaseName());

// ---- justification and alignment --------------------------------------------------------------------------

// Also with hyphenation, where a line may start inside a word: the word's end is spread with the line.
TEST(LineBreakerTest, JustifiedLinesFillTheColumnExceptTheLast) {
    int startsInAWord = 0;
    for (const bool hyphenate : {false, true})
    for (double width : {160.0, 240.0, 300.0}) {
        ParaStyle ps;
        ps.alignment = Alignment::Justified;
        ps.letterSpacing = {-0.05, 0, 0.1};
        ps.glyphScaling = {0.98, 1, 1.02};
        ps.hyphenation.enabled = hyphenate;
        // Hyphenated, word spaces do not stretch, so that spread lines stretch their letters, word ends too.
        if (hyphenate) ps.wordSpacing = {0.8, 1, 1};
        const Para p(kProse, Style10(), ps);
        SCOPED_TRACE(hyphenate ? "hyphenated" : "not hyphenated");
        const std::vector<Line> lines = BreakAll(p, width);
        ASSERT_GT(lines.size(), 2u);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const Line& l = lines[i];
            SCOPED_TRACE("width " + std::to_string(width) + " line " + std::to_string(i));
            EXPECT_NEAR(l.width, width, 0.001);
            EXPECT_GE(l.spacing.wordSpacing, ps.wordSpacing.minimum);
            EXPECT_GE(l.spacing.letterSpacing, ps.letterSpacing.minimum - 1e-12);
            EXPECT_LE(l.spacing.letterSpacing, ps.letterSpacing.maximum + 1e-12);
            EXPECT_GE(l.spacing.glyphScaling, ps.glyphScaling.minimum - 1e-12);
            EXPECT_LE(l.spacing.glyphScaling, ps.glyphScaling.maximum + 1e-12);
            // Letter spacing moves only once word spacing is at its maximum, glyph scaling only after both.
            // (word spacing may exceed its maximum once everything else is at its maximum).
            if (l.spacing.letterSpacing > ps.letterSpacing.desired) {
                EXPECT_GE(l.spacing.wordSpacing, ps.wordSpacing.maximum);
            }
            if (l.spacing.glyphScaling > 1) {
                EXPECT_DOUBLE_EQ(l.spacing.letterSpacing, ps.letterSpacing.maximum);
            }
            if (l.spacing.wordSpacing > ps.wordSpacing.maximum) {
                EXPECT_DOUBLE_EQ(l.spacing.glyphScaling, ps.glyphScaling.maximum);
            }
            if (l.spacing.letterSpacing < ps.letterSpacing.desired) {
                EXPECT_DOUBLE_EQ(l.spacing.wordSpacing, ps.wordSpacing.minimum);
            }
            ExpectRunsConsistent(p, l);
            // A line that starts inside a word: the word's end is set at the line's spacing, so a glyph has the
            // same advance there as further on.
            if (l.first > kStart && p.text[l.first - kStart - 1] != U' ') {
                ++startsInAWord;
                std::map<std::uint32_t, double> inTheWord;
                bool pastTheWord = false;
                for (const GlyphRun& r : l.runs)
                    for (std::size_t g = 0; g < r.glyphs.size(); ++g) {
                        pastTheWord = pastTheWord || p.text[r.clusters[g] - kStart] == U' ';
                        if (!pastTheWord)
                            inTheWord[r.glyphs[g]] = r.advances[g];
                        else if (const auto it = inTheWord.find(r.glyphs[g]); it != inTheWord.end())
                            EXPECT_NEAR(r.advances[g], it->second, 1e-9) << "glyph " << r.glyphs[g];
                    }
            }
        }
        const Line& last = lines.back();
        EXPECT_DOUBLE_EQ(last.spacing.wordSpacing, ps.wordSpacing.desired);
        EXPECT_DOUBLE_EQ(last.width, last.naturalWidth);
        EXPECT_LT(last.width, width);
        EXPECT_DOUBLE_EQ(last.origin, 0);
    }
    EXPECT_GT(startsInAWord, 0);
}

TEST(LineBreakerTest, JustifiedLineStretchesWordSpacesBeyondMaximumWhenNothingElseIsLeft) {
    ParaStyle ps;
    ps.alignment = Alignment::Justified;
    const Para p(U"aaa bbb incomprehensibilities\r", Style10(), ps);
    const double width = BreakAll(Para(U"incomprehensibilities\r"), 1000)[0].width + 1;
    const std::vector<Line> lines = BreakAll(p, width);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(p, lines[0]), U"aaa bbb ");
    EXPECT_NEAR(lines[0].width, width, 0.001);
    EXPECT_GT(lines[0].spacing.wordSpacing, ps.wordSpacing.maximum);
}

TEST(LineBreakerTest, JustifiedLastLineShrinksWhenItFitsOnlyTightened) {
    ParaStyle ps;
    ps.alignment = Alignment::Justified;
    const Para p(U"one two three four five six\r", Style10(), ps);
    const double natural = BreakAll(p, 1000)[0].naturalWidth;
    const std::vector<Line> lines = BreakAll(p, natural - 1);  // fits at minimum word spacing
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].width, natural - 1, 0.001);
    EXPECT_LT(lines[0].spacing.wordSpacing, ps.wordSpacing.desired);
}

TEST(LineBreakerTest, AlignmentAndIndentsPlaceTheOrigin) {
    struct Case {
        Alignment alignment;
        double expectedFirst;  // origin of the first line, from its slack s
        double slackFactor;
    };
    for (const Case& c : {Case{Alignment::Left, 25, 0}, Case{Alignment::Right, 25, 1}, Case{Alignment::Centre, 25, 0.5},
                          Case{Alignment::JustifiedAll, 25, 0}}) {
        ParaStyle ps;
        ps.alignment = c.alignment;
        ps.leftIndent = 10;
        ps.firstLineIndent = 15;
        ps.rightIndent = 20;
        const Para p(U"Short line\nNext one\r", Style10(), ps);
        const std::vector<Line> lines = BreakAll(p, 300);
        ASSERT_EQ(lines.size(), 2u);
        const double avail1 = 300 - 10 - 15 - 20, avail2 = 300 - 10 - 20;
        EXPECT_NEAR(lines[0].origin, c.expectedFirst + c.slackFactor * (avail1 - lines[0].width), 1e-9);
        EXPECT_NEAR(lines[1].origin, 10 + c.slackFactor * (avail2 - lines[1].width), 1e-9);
        if (c.alignment == Alignment::JustifiedAll) {
            EXPECT_NEAR(lines[1].width, avail2, 0.001);
        }
    }
}

// Indents that would put a line outside the column (a first line hanging past the column's edge, a negative
// left or right indent) are held at its edges: every line starts at or after 0 and ends by the width.
TEST(LineBreakerTest, NoIndentSetsALineOutsideTheColumn) {
    struct Case {
        const char* name;
        double left, first, right;
        double firstOrigin, laterOrigin;
    };
    for (const Case& c : {Case{"first line hanging past the edge", 0, -100, 0, 0, 0},
                          Case{"hanging within the left indent", 30, -20, 0, 10, 30},
                          Case{"negative left indent", -300, 0, 0, 0, 0},
                          Case{"negative right indent", 0, 0, -80, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ParaStyle ps;
        ps.leftIndent = c.left;
        ps.firstLineIndent = c.first;
        ps.rightIndent = c.right;
        const Para p(U"one two three four five six seven eight nine ten eleven twelve thirteen\r", Style10(), ps);
        const double width = 150;
        const std::vector<Line> lines = BreakAll(p, width);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NEAR(lines[0].origin, c.firstOrigin, 1e-9);
        EXPECT_NEAR(lines[1].origin, c.laterOrigin, 1e-9);
        for (const Line& l : lines) EXPECT_LE(l.origin + l.width, width + 1e-6);
    }
}

// ---- breaks ---------------------------------------------------------------------------------------------

TEST(LineBreakerTest, ForcedBreaksEndLines) {
    const Para p(U"one\u2028two\nthree  \r", Style10());
    const std::vector<Line> lines = BreakAll(p, 500);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(LineText(p, lines[0]), U"one\u2028");
    EXPECT_EQ(lines[0].endedBy, LineEnd::ForcedBreak);
    EXPECT_EQ(LineText(p, lines[1]), U"two\n");
    EXPECT_EQ(lines[1].endedBy, LineEnd::ForcedBreak);
    EXPECT_EQ(LineText(p, lines[2]), U"three  \r");
    EXPECT_EQ(lines[2].endedBy, LineEnd::ParagraphEnd);
    EXPECT_DOUBLE_EQ(lines[2].width, BreakAll(Para(U"three\r"), 500)[0].width);  // trailing spaces hang
    for (const Line& l : lines) ExpectRunsConsistent(p, l);
}

TEST(LineBreakerTest, HyphenatesOnlyWhenEnabledAndTheWordDoesNotFit) {
    ParaStyle on;
    on.hyphenation.enabled = true;
    const Para off(U"aaa hyphenation\r"), hyph(U"aaa hyphenation\r", Style10(), on);
    const double whole = BreakAll(off, 1000)[0].width;
    const double prefix = BreakAll(Para(U"aaa hyphen-\r"), 1000)[0].width;

    std::vector<Line> lines = BreakAll(hyph, whole);  // the word fits: no hyphen
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].hyphenated);

    lines = BreakAll(off, whole - 0.5);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(off, lines[0]), U"aaa ");
    EXPECT_FALSE(lines[0].hyphenated);

    lines = BreakAll(hyph, whole - 0.5);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(hyph, lines[0]), U"aaa hyphen");
    EXPECT_TRUE(lines[0].hyphenated);
    EXPECT_EQ(lines[0].endedBy, LineEnd::Width);
    EXPECT_NEAR(lines[0].width, prefix, 1e-9);
    EXPECT_EQ(lines[0].runs.back().glyphs.back(), Serif().HyphenGlyph());
    EXPECT_EQ(lines[0].runs.back().glyphs.size(), 11u);  // ten characters and the hyphen
    EXPECT_EQ(LineText(hyph, lines[1]), U"ation\r");
    ExpectRunsConsistent(hyph, lines[0]);

    lines = BreakAll(hyph, prefix - 0.1);  // "hyphen-" no longer fits, "hy-" does
    EXPECT_EQ(LineText(hyph, lines[0]), U"aaa hy");
}

TEST(LineBreakerTest, SoftHyphenShowsAHyphenOnlyWhenTaken) {
    const Para p(U"aaa co\u00ADoperation\r");
    const double prefix = BreakAll(Para(U"aaa co-\r"), 1000)[0].width;
    std::vector<Line> lines = BreakAll(p, prefix + 0.1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(LineText(p, lines[0]), U"aaa co\u00AD");
    EXPECT_TRUE(lines[0].hyphenated);
    EXPECT_NEAR(lines[0].width, prefix, 1e-9);
    EXPECT_EQ(lines[0].runs[0].glyphs.back(), Serif().HyphenGlyph());  // the soft hyphen draws the hyphen
    EXPECT_EQ(lines[0].runs[0].glyphs.size(), 7u);

    // Room for "co" but not for "co-": the line ends at the soft hyphen without showing it.
    const Para narrow(U"co\u00ADoperation\r");
    lines = BreakAll(narrow, (BreakAll(Para(U"co\r"), 1000)[0].width + BreakAll(Para(U"co-\r"), 1000)[0].width) / 2);
    EXPECT_EQ(LineText(narrow, lines[0]), U"co\u00AD");
    EXPECT_FALSE(lines[0].hyphenated);

    lines = BreakAll(p, 1000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].glyphs[6], kNoGlyph);
    EXPECT_EQ(lines[0].runs[0].advances[6], 0);
}

TEST(LineBreakerTest, WordWiderThanTheColumnIsSplitKeepingAtLeastOneCharacter) {
    const std::u32string word = U"Pneumonoultramicroscopicsilicovolcanoconiosis";
    for (bool hyphenate : {false, true}) {
        ParaStyle ps;
        ps.hyphenation.enabled = hyphenate;
        const Para p(U"a " + word + U" b\r", Style10(), ps);
        std::vector<Line> lines = BreakAll(p, 40);
        for (const Line& l : lines) {
            EXPECT_LE(l.width, 40 + 1e-7);
            ExpectRunsConsistent(p, l);
        }
        EXPECT_EQ(LineText(p, lines[0]), hyphenate ? U"a Pneu" : U"a ");
        EXPECT_EQ(lines[0].hyphenated, hyphenate);
        // Narrower than any letter (or no width at all): one character a line, the spaces hanging.
        for (double width : {3.0, 0.0, -5.0, std::nan("")}) {
            SCOPED_TRACE(width);
            lines = BreakAll(p, width);
            EXPECT_EQ(lines.size(), word.size() + 2);
            EXPECT_EQ(LineText(p, lines[1]), U"P");
        }
    }
}

// In a narrow column a word is broken at its hyphenation points; between any two letters only where no point
// fits on the line.
TEST(LineBreakerTest, NarrowColumnsPreferHyphenationPointsToAnyLetter) {
    ParaStyle ps;
    ps.hyphenation.enabled = true;
    const Para p(U"Incomprehensibilities\r", Style10(), ps);  // In-com-pre-hen-si-bil-i-ties
    struct Case {
        double width;
        std::u32string lines;  // "|" after each line, "-" where a hyphen is shown
    };
    for (const Case& c : {Case{50, U"Incompre-|hensibilities|"}, Case{30, U"Incom-|pre-|hensi-|bilities|"},
                          Case{20, U"In-|co|m-|pre-|hen-|si-|bili-|ties|"}}) {
        SCOPED_TRACE(c.width);
        std::u32string got;
        for (const Line& l : BreakAll(p, c.width)) {
            std::u32string text = LineText(p, l);
            if (!text.empty() && text.back() == U'\r') text.pop_back();
            got += text + (l.hyphenated ? U"-|" : U"|");
        }
        EXPECT_TRUE(got == c.lines) << std::string(got.begin(), got.end());
    }
}

// ---- widths -----------------------------------------------------------------------------------------------

TEST(LineBreakerTest, TabsObjectsAndScalesSetTheExpectedPositions) {
    CharStyle cs = Style10();
    cs.inlineObjectWidth = [](TextIndex i) { return i == kStart + 5 ? 50.0 : -1.0; };
    const Para p(U"a\tb\t\t\uFFFCc\uFFFC\r", cs);
    const Line line = BreakAll(p, 1000)[0];
    const GlyphRun& r = line.runs[0];
    ASSERT_EQ(r.glyphs.size(), 9u);
    EXPECT_DOUBLE_EQ(r.x[2], 36);      // b after the first tab stop
    EXPECT_DOUBLE_EQ(r.x[5], 108);     // two tabs later
    EXPECT_EQ(r.glyphs[5], kNoGlyph);  // the object
    EXPECT_DOUBLE_EQ(r.advances[5], 50);
    EXPECT_DOUBLE_EQ(r.x[6], 158);
    EXPECT_DOUBLE_EQ(r.advances[7], 0);  // negative object width counts as 0

    // Vertical scale changes heights, never widths.
    CharStyle tall = Style10();
    tall.verticalScale = 2;
    const Line plain = BreakAll(Para(U"Height\r"), 500)[0], scaled = BreakAll(Para(U"Height\r", tall), 500)[0];
    EXPECT_DOUBLE_EQ(scaled.width, plain.width);
    EXPECT_DOUBLE_EQ(scaled.ascent, 2 * plain.ascent);
    EXPECT_DOUBLE_EQ(plain.ascent, Serif().Metrics(10).ascent);
    EXPECT_DOUBLE_EQ(plain.maxPointSize, 10);

    // Widths are linear in the size; tracking adds after every character.
    CharStyle big = Style10();
    big.pointSize = 20;
    CharStyle tracked = Style10();
    tracked.tracking = 0.1;
    EXPECT_NEAR(BreakAll(Para(U"Wide\r", big), 500)[0].width, 2 * BreakAll(Para(U"Wide\r"), 500)[0].width, 1e-9);
    EXPECT_NEAR(BreakAll(Para(U"Wide\r", tracked), 500)[0].width, BreakAll(Para(U"Wide\r"), 500)[0].width + 4 * 1.0,
                1e-9);
}

// Tab stops are measured from the column's edge: paragraphs with different indents tab to the same places.
TEST(LineBreakerTest, TabStopsLineUpAcrossIndents) {
    struct Case {
        double leftIndent, firstIndent;
        bool firstLine;
    };
    for (const Case& c : {Case{0, 0, true}, Case{12, 0, true}, Case{12, 0, false}, Case{10, 30, true},
                          Case{50, -20, true}, Case{40, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.leftIndent) + " " + std::to_string(c.firstIndent));
        ParaStyle ps;
        ps.leftIndent = c.leftIndent;
        ps.firstLineIndent = c.firstIndent;
        const Para p(U"a\tb\r", Style10(), ps);
        const Line line = Prepared(p).NextLine(kStart, 500, c.firstLine);
        const double indent = c.leftIndent + (c.firstLine ? c.firstIndent : 0);
        ASSERT_DOUBLE_EQ(line.origin, indent);
        const double a = line.runs[0].advances[0];
        const double stop = std::floor((indent + a) / 36) * 36 + 36;
        EXPECT_DOUBLE_EQ(line.origin + line.runs[0].x[2], stop);  // "b", from the column's edge
    }
}

// Where the glyphs drawing characters [from, to) of a paragraph stand, from the column's edge, on whichever line
// holds them (leader glyphs, which have no advance, left out).
struct Span {
    double left = -1, right = -1;
};
Span SpanOf(const std::vector<Line>& lines, TextIndex from, TextIndex to) {
    Span s;
    for (const Line& l : lines)
        for (const GlyphRun& r : l.runs)
            for (std::size_t g = 0; g < r.glyphs.size(); ++g) {
                const TextIndex c = r.clusters[g] - kStart;
                if (c < from || c >= to || (r.advances[g] == 0 && r.glyphs[g] != kNoGlyph)) continue;
                if (s.left < 0) s.left = l.origin + r.x[g];
                s.right = l.origin + r.x[g] + r.advances[g];
            }
    return s;
}

// Each stop's alignment places the text after the tab (up to the next tab or the line's end) against the stop,
// measured from the column's edge on every line whatever the indents; past the last stop a tab goes to the next
// multiple of 36 pt.
TEST(LineBreakerTest, TabStopsPlaceTheTextAfterTheTab) {
    enum Edge { kLeft, kRight, kMiddle };
    struct Check {
        TextIndex from, to;  // characters of the text
        Edge edge;
        double at;  // from the column's edge; -1: where character from - 1 ends
    };
    struct Case {
        const char* name;
        std::u32string text;
        std::vector<TabStop> stops;
        double leftIndent, firstIndent, width;
        std::vector<Check> checks;
    };
    using A = TabAlignment;
    const std::vector<Case> cases = {
        {"left", U"a\tb\r", {{100, A::Left}}, 0, 0, 300, {{2, 3, kLeft, 100}}},
        {"right", U"a\tword\r", {{200, A::Right}}, 0, 0, 300, {{2, 6, kRight, 200}}},
        {"centre", U"a\tmid\r", {{150, A::Centre}}, 0, 0, 300, {{2, 5, kMiddle, 150}}},
        {"decimal", U"a\t12.50\r", {{120, A::Decimal}}, 0, 0, 300, {{4, 5, kLeft, 120}}},
        {"decimal without its character ends at the stop",
         U"a\t125\r",
         {{120, A::Decimal}},
         0,
         0,
         300,
         {{2, 5, kRight, 120}}},
        {"past the last stop", U"abcdefghijk\tx\r", {{20, A::Right}}, 0, 0, 300, {{12, 13, kLeft, 72}}},
        {"left then right",
         U"a\tb\t9\r",
         {{50, A::Left}, {200, A::Right}},
         0,
         0,
         300,
         {{2, 3, kLeft, 50}, {4, 5, kRight, 200}}},
        {"right stops given out of order",
         U"a\tb\t9\r",
         {{200, A::Right}, {50, A::Left}},
         0,
         0,
         300,
         {{2, 3, kLeft, 50}, {4, 5, kRight, 200}}},
        {"indented first line", U"a\t9\r", {{200, A::Right}}, 12, 20, 300, {{2, 3, kRight, 200}}},
        {"hanging indent", U"a\t9\r", {{60, A::Left}}, 30, -20, 300, {{2, 3, kLeft, 60}}},
        {"on a later line", U"Several words wrap here\t42\r", {{110, A::Right}}, 12, -12, 110, {{24, 26, kRight, 110}}},
        {"a right stop past the line's end ends at the line's end",
         U"a\tb\r",
         {{400, A::Right}},
         10,
         0,
         150,
         {{2, 3, kRight, 150}}},
        {"a left stop past the line's end sends the text after the tab to the next line",
         U"a\tb\r",
         {{400, A::Left}},
         0,
         0,
         150,
         {{2, 3, kLeft, 0}}},
        {"text too wide for a right stop follows the pen",
         U"abcdefghij\tklmnopqr\r",
         {{60, A::Right}},
         0,
         0,
         300,
         {{11, 19, kLeft, -1}}},
        {"a centred text too wide for the line ends at the line's end",
         U"a\tmiddle\r",
         {{95, A::Centre}},
         0,
         0,
         100,
         {{2, 8, kRight, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParaStyle ps;
        ps.leftIndent = c.leftIndent;
        ps.firstLineIndent = c.firstIndent;
        ps.tabStops = c.stops;
        const Para p(c.text, Style10(), ps);
        const std::vector<Line> lines = BreakAll(p, c.width);
        for (const Check& k : c.checks) {
            const Span s = SpanOf(lines, k.from, k.to);
            const double at = k.at >= 0 ? k.at : SpanOf(lines, k.from - 2, k.from - 1).right;
            const double got = k.edge == kLeft ? s.left : k.edge == kRight ? s.right : (s.left + s.right) / 2;
            EXPECT_NEAR(got, at, 1e-6) << "characters " << k.from << " to " << k.to;
        }
        for (const Line& l : lines) EXPECT_LE(l.width, c.width - l.origin + 1e-6);
    }
}

// In a justified line only the text after its last tab is spread: the text before keeps its spacing, the tab
// still reaches its stop, and the line still ends at the column's edge.
TEST(LineBreakerTest, AJustifiedLineSpreadsOnlyTheTextAfterItsLastTab) {
    const std::u32string text = U"a b c d e f g h i j\tX alpha beta gamma delta epsilon zeta eta theta\r";
    const double width = 200;
    const auto lay = [&](Alignment alignment) {
        ParaStyle ps;
        ps.alignment = alignment;
        ps.tabStops = {{60, TabAlignment::Left}};
        return BreakAll(Para(text, Style10(), ps), width);
    };
    const std::vector<Line> left = lay(Alignment::Left), justified = lay(Alignment::Justified);
    ASSERT_GE(justified.size(), 2u);
    for (TextIndex c = 0; c < 19; c += 2) {  // the letters before the tab
        SCOPED_TRACE(c);
        EXPECT_NEAR(SpanOf(justified, c, c + 1).left, SpanOf(left, c, c + 1).left, 1e-6);
    }
    const Span x = SpanOf(justified, 20, 21), j = SpanOf(justified, 18, 19);
    EXPECT_NEAR(x.left, SpanOf(left, 20, 21).left, 1e-6) << "the tab keeps its stop";
    EXPECT_GT(x.left, j.right + 1) << "the tab keeps its room";
    EXPECT_NEAR(justified[0].origin + justified[0].width, width, 0.01) << "the line reaches the edge";

    // A line that ends in its tab has nothing to spread: it is set as a left-aligned one, its tab filling the room.
    ParaStyle ps;
    ps.alignment = Alignment::Justified;
    ps.tabStops = {{60, TabAlignment::Left}};
    const std::u32string endsInATab = U"these are many words before the tab stop which\tx y z and then more words\r";
    const std::vector<Line> tabEnded = BreakAll(Para(endsInATab, Style10(), ps), width);
    ps.alignment = Alignment::Left;
    const std::vector<Line> leftSet = BreakAll(Para(endsInATab, Style10(), ps), width);
    ASSERT_GE(tabEnded.size(), 2u);
    ASSERT_EQ(LineText(Para(endsInATab), tabEnded[0]).back(), U'\t');
    EXPECT_NEAR(SpanOf(tabEnded, 41, 46).right, SpanOf(leftSet, 41, 46).right, 1e-6) << "\"which\" stays put";
}

// A leader fills the tab's room with its glyph, at multiples of its advance from the column's edge, so that the
// leaders of lines of different lengths and indents line up.
TEST(LineBreakerTest, LeadersFillTheTabAndLineUpAcrossLines) {
    const std::uint32_t dot = Serif().GlyphFor(U'.');
    for (const auto& [text, indent] : {std::pair<std::u32string, double>{U"Short\t7\r", 0},
                                       {U"A longer entry\t123\r", 0},
                                       {U"Indented\t45\r", 12}}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ParaStyle ps;
        ps.leftIndent = indent;
        ps.tabStops = {{250, TabAlignment::Right, U'.'}};
        const Para p(text, Style10(), ps);
        const std::vector<Line> lines = BreakAll(p, 300);
        ASSERT_EQ(lines.size(), 1u);
        const Line& line = lines[0];
        const TextIndex tab = static_cast<TextIndex>(text.find(U'\t'));
        const Span before = SpanOf(lines, 0, tab),
                   number = SpanOf(lines, tab + 1, static_cast<TextIndex>(text.size()) - 1);
        EXPECT_NEAR(number.right, 250, 1e-6);
        std::vector<double> dots;
        for (const GlyphRun& r : line.runs)
            for (std::size_t g = 0; g < r.glyphs.size(); ++g)
                if (r.clusters[g] == kStart + tab && r.glyphs[g] != kNoGlyph) {
                    EXPECT_EQ(r.glyphs[g], dot);
                    EXPECT_EQ(r.advances[g], 0);
                    dots.push_back(line.origin + r.x[g]);
                }
        // The characters keep their glyphs by index; the leader glyphs come after them.
        for (const GlyphRun& r : line.runs)
            for (TextIndex g = 0; g < r.charCount; ++g)
                EXPECT_EQ(r.clusters[static_cast<std::size_t>(g)], r.firstIndex + g);
        // The tab's own entry carries the room.
        for (const GlyphRun& r : line.runs)
            for (std::size_t g = 0; g < r.glyphs.size(); ++g)
                if (r.clusters[g] == kStart + tab && r.glyphs[g] == kNoGlyph) {
                    EXPECT_NEAR(line.origin + r.x[g] + r.advances[g], number.left, 1e-6);
                }
        ASSERT_GE(dots.size(), 2u);
        const double advance = dots[1] - dots[0];
        EXPECT_GT(advance, 1);
        EXPECT_GE(dots.front(), before.right - 1e-6);
        EXPECT_LT(dots.front() - before.right, advance + 1e-6);
        EXPECT_LE(dots.back() + advance, number.left + 1e-6);
        EXPECT_GT(dots.back() + 2 * advance, number.left);
        EXPECT_NEAR(std::remainder(dots.front(), advance), 0, 1e-6);  // on the same grid on every line
        for (std::size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i] - dots[i - 1], advance, 1e-6);
    }
}

TEST(LineBreakerTest, StyleRunsInsideAWordGiveOneGlyphRunEach) {
    Para p(U"Boldface text\r");
    CharStyle bold = Style10();
    bold.face = &SerifBold();
    bold.pointSize = 14;
    p.runs = {StyleRun{kStart, 4, bold}, StyleRun{kStart + 4, 10, Style10()}};
    const Line line = BreakAll(p, 500)[0];
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].face, &SerifBold());
    EXPECT_EQ(line.runs[0].charCount, 4);
    EXPECT_EQ(line.runs[1].face, &Serif());
    EXPECT_DOUBLE_EQ(line.maxPointSize, 14);
    EXPECT_DOUBLE_EQ(line.ascent, SerifBold().Metrics(14).ascent);
    EXPECT_DOUBLE_EQ(line.runs[1].x[0], line.runs[0].x[3] + line.runs[0].advances[3]);
    ExpectRunsConsistent(p, line);
}

// ---- cache ------------------------------------------------------------------------------------------------

TEST(LineBreakerTest, RebreakingAfterASpacingChangeShapesNothing) {
    ParaStyle ps;
    ps.alignment = Alignment::Justified;
    Para p(kProse, Style10(), ps);
    const std::size_t before = BreakAll(p, 200).size();
    WordCache::Instance().ResetStats();
    p.runs[0].style.tracking = -0.03;
    p.runs[0].style.pointSize = 9.5;
    p.runs[0].style.horizontalScale = 0.9;
    p.style.wordSpacing.minimum = 0.7;
    p.style.letterSpacing = {-0.05, 0, 0};
    const std::size_t after = BreakAll(p, 200).size();
    EXPECT_LT(after, before);
    const WordCache::Stats s = WordCache::Instance().GetStats();
    EXPECT_EQ(s.misses, 0u);
    EXPECT_GT(s.hits, 50u);
}

// The same lines, glyph for glyph.
void ExpectSameLines(const std::vector<Line>& got, const std::vector<Line>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].length, expected[i].length);
        EXPECT_EQ(got[i].width, expected[i].width);
        ASSERT_EQ(got[i].runs.size(), expected[i].runs.size());
        for (std::size_t r = 0; r < expected[i].runs.size(); ++r) {
            const GlyphRun &x = expected[i].runs[r], &y = got[i].runs[r];
            EXPECT_EQ(x.face, y.face);
            EXPECT_TRUE(std::equal(x.glyphs.begin(), x.glyphs.end(), y.glyphs.begin(), y.glyphs.end()));
            EXPECT_TRUE(std::equal(x.x.begin(), x.x.end(), y.x.begin(), y.x.end()));
        }
    }
}

// A text prepared again takes the words kept from its last preparation only when its runs split it and shape it
// the same way, and only while those words are still cached: the lines equal those of a paragraph that looks
// every word up (a glued character keeps a paragraph from using kept words).
TEST(LineBreakerTest, KeptWordsServeOnlyTheSameRunsOfTheSameText) {
    const std::u32string text = U"Kept words, kept words and more kept words to fill a few lines.\r";
    const auto size = static_cast<TextIndex>(text.size());
    auto runs = [&](std::vector<std::pair<TextIndex, bool>> cuts) {  // (end, bold) of each run
        Para p(text);
        p.runs.clear();
        TextIndex from = 0;
        for (const auto& [end, bold] : cuts) {
            CharStyle cs = Style10();
            cs.face = bold ? &SerifBold() : &Serif();
            cs.pointSize = 10 + from % 3;
            p.runs.push_back(StyleRun{kStart + from, end - from, cs});
            from = end;
        }
        return p;
    };
    const std::vector<Para> cases = {
        runs({{size, false}}),
        runs({{size, true}}),
        runs({{7, false}, {size, true}}),
        runs({{7, true}, {size, false}}),
        runs({{10, false}, {size, false}}),
        runs({{2, false}, {size, false}}),
    };
    const TextIndex glued[] = {kStart + size - 1};
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            // The kept words are gone: preparing the text again shapes its words again.
            BreakAll(cases.back(), 120);
            WordCache::Instance().Clear();
            WordCache::Instance().ResetStats();
            BreakAll(cases.back(), 120);
            EXPECT_GT(WordCache::Instance().GetStats().misses, 5u);
        }
        for (std::size_t k = 0; k < cases.size(); ++k) {
            // The last round starts with the runs the one before ended with (the kept words would match).
            const Para& p = cases[round == 2 ? cases.size() - 1 - k : k];
            Paragraph looked = p.Get();
            looked.glued = glued;
            LineBreaker oracle;
            ASSERT_TRUE(oracle.Prepare(looked));
            const std::vector<Line> expected = BreakAll(oracle, 120);
            ExpectSameLines(BreakAll(p, 120), expected);  // records the words unless the last case had these runs
            ExpectSameLines(BreakAll(p, 120), expected);  // takes the recorded words
        }
    }
}

// A prepared paragraph keeps the words it uses whatever the cache drops meanwhile (a cache cleared, shrunk to
// one word, overflowed by another paragraph's words): its lines stay what they were, glyph for glyph.
TEST(LineBreakerTest, WordsInUseOutliveTheirEviction) {
    const LineBreaker b = Prepared(Para(kProse));
    const std::vector<Line> before = BreakAll(b, 200);
    WordCache& cache = WordCache::Instance();
    const std::size_t capacity = cache.Capacity();
    cache.Clear();
    cache.SetCapacity(1);
    const LineBreaker other = Prepared(Para(U"Quartz glyphs vex jumbled nymphs; crwth, fjord and waltz bid adieu.\r"));
    cache.SetCapacity(capacity);
    ExpectSameLines(BreakAll(b, 200), before);
}

// ---- bad input and edges ----------------------------------------------------------------------------------

TEST(LineBreakerTest, RejectsBadParagraphsAndKeepsNothing) {
    struct Case {
        const char* name;
        std::function<void(Para&)> spoil;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"gap", [](Para& p) { p.runs[0].start += 1; }},
        {"short", [](Para& p) { p.runs[0].length -= 1; }},
        {"overlap",
         [](Para& p) {
             p.runs.push_back(StyleRun{kStart + 2, 1, Style10()});
         }},
        {"negative length",
         [](Para& p) {
             p.runs = {StyleRun{kStart, -1, Style10()}};
         }},
        {"zero size", [](Para& p) { p.runs[0].style.pointSize = 0; }},
        {"nan tracking", [nan](Para& p) { p.runs[0].style.tracking = nan; }},
        {"negative scale", [](Para& p) { p.runs[0].style.horizontalScale = -1; }},
        {"zero vertical scale", [](Para& p) { p.runs[0].style.verticalScale = 0; }},
        {"word spacing order",
         [](Para& p) {
             p.style.wordSpacing = {1.2, 1.0, 1.3};
         }},
        {"negative word spacing",
         [](Para& p) {
             p.style.wordSpacing = {-0.1, 1.0, 1.3};
         }},
        {"zero glyph scaling",
         [](Para& p) {
             p.style.glyphScaling = {0, 1, 1};
         }},
        {"infinite indent", [](Para& p) { p.style.leftIndent = HUGE_VAL; }},
        {"hyphenation minimum", [](Para& p) { p.style.hyphenation.options.minAfter = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Para p(U"Some text\r");
        LineBreaker b = Prepared(p);
        c.spoil(p);
        EXPECT_FALSE(b.Prepare(p.Get()));
        EXPECT_FALSE(b.Error().empty());
        EXPECT_EQ(b.NextLine(kStart, 300, true).length, 0);
    }
}

TEST(LineBreakerTest, QueriesOutsideTheParagraphGiveNoLine) {
    const LineBreaker b = Prepared(Para(U"Text\r"));
    EXPECT_EQ(b.NextLine(kStart - 1, 300, true).length, 0);
    EXPECT_EQ(b.NextLine(kStart + 5, 300, false).length, 0);
    EXPECT_EQ(LineBreaker().NextLine(0, 300, true).length, 0);

    const Para markOnly(U"\r");
    const std::vector<Line> lines = BreakAll(markOnly, 300);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].length, 1);
    EXPECT_DOUBLE_EQ(lines[0].width, 0);
    EXPECT_GT(lines[0].ascent, 0);

    LineBreaker empty;
    Para none(U"");
    none.runs.clear();
    ASSERT_TRUE(empty.Prepare(none.Get()));
    EXPECT_EQ(empty.NextLine(kStart, 300, true).length, 0);
}

}  // namespace
}  // namespace host::font
