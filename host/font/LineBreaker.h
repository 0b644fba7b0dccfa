// The horizontal half of the composer: breaks one paragraph into lines, one line at a time, first fit.
//
// Usage:
//   host::font::LineBreaker breaker;
//   if (!breaker.Prepare(paragraph)) report(breaker.Error());
//   for (TextIndex i = breaker.ParagraphStart(); i < breaker.ParagraphEnd();) {
//     Line line = breaker.NextLine(i, columnWidth, i == breaker.ParagraphStart());
//     ... place it ...
//     i += line.length;
//   }
// Prepare shapes the words once (through the process-wide WordCache); NextLine may then be called any number of
// times, from any line start, with any width (text wrap gives each line its own width).
//
// Not thread-safe, const members included (they memoise hyphenation points); the host is single-threaded.
//
// Text is UTF-32, one index per code point; indices in this API are story indices (the paragraph's first
// character has index Paragraph::storyStart). Lengths are in points (1/72 in).
//
// Characters with a meaning of their own:
//   U+000D paragraph mark: ends the paragraph; belongs to its last line; zero width.
//   U+000A, U+2028 (and the other Unicode mandatory breaks): forced line break; zero width.
//   U+0009 tab: advances to the paragraph's next tab stop past the pen (ParaStyle::tabStops), or past the last of
//   them to the next multiple of 36 pt (a left stop). Stops are measured from the column's left edge, so that
//   tabs of paragraphs with different indents line up. The text after a tab, up to the next tab or the line's
//   end, starts at a left stop, ends at a right stop, is centred on a centre stop and has its first decimal
//   character at a decimal stop (none: it ends there). Text that does not fit before its stop follows the pen
//   (the tab is then zero wide), and a right, centre or decimal stop never pushes text past the line's right
//   end. A stop with a leader fills the tab's room with the leader's glyph, set at multiples of its advance from
//   the column's left edge so that leaders of successive lines line up; those glyphs' cluster is the tab.
//   U+0016, U+0017 table anchor and continuation: zero width; a line may end before and after them.
//   U+FFFC inline object: its width comes from CharStyle::inlineObjectWidth (0 without one).
//   U+00AD soft hyphen: a break opportunity that shows a hyphen when a line ends there; zero width otherwise.
//   U+0020 and U+00A0 are the word spaces that word spacing applies to; spaces at the end of a line hang
//   (they are part of the line but not of its width).
//
// Width model. For a glyph with advance a (design units of a face with u units per em and space advance sp),
// in a run of size S, tracking T (ems), horizontal scale H, at glyph scaling G and letter spacing L:
//   advance = max(0, S * (H * max(0, a*G + L*sp) / u + T * n))     n = characters ending with the glyph
// and a word space, at word spacing W:
//   advance = max(0, S * (H * max(0, W*sp + L*sp) / u + T))
// Every width is therefore non-decreasing in S, T, H, G, L and W, and never negative; with first-fit breaking
// this makes any tighter setting (smaller size, tracking, scale or spacing) give never more lines.
// Vertical scale changes heights (ascent, descent), never widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/Face.h"
#include "font/TextBreaks.h"

namespace host::font {

using TextIndex = std::int32_t;

// Character attributes of a style run.
struct CharStyle {
    const Face* face = nullptr;  // null: FaceRegistry::Default()
    double pointSize = 12;       // > 0
    double tracking = 0;         // ems added after every character: tracking * pointSize points
    double horizontalScale = 1;  // > 0; scales glyphs, spaces and letter spacing (not tracking)
    double verticalScale = 1;    // > 0; scales heights only
    // Width in points of the inline object (U+FFFC) at a story index, asked once per object by Prepare (prepare
    // again when an object changes size). Unset, negative or not finite: 0.
    std::function<double(TextIndex)> inlineObjectWidth;
};

struct StyleRun {
    TextIndex start = 0;  // story index
    TextIndex length = 0;
    CharStyle style;
};

enum class Alignment : std::uint8_t {
    Left,
    Right,
    Centre,
    // Every line filled except the paragraph's last, which is set left at desired spacing (tightened only as
    // far as it must be to fit). Lines ended by a forced break are filled too. A line without word spaces
    // stretches only up to the maximums; word spaces stretch beyond their maximum when all are exhausted.
    Justified,
    JustifiedAll,  // every line filled, the last one too
};

// A justification triple. Word and letter spacing are fractions of the font's space width (word spacing 1.0
// is a normal space; letter spacing 0.05 adds 5 % of a space after each glyph); glyph scaling is a factor of
// the glyph widths (1.0 = unscaled). Must hold minimum <= desired <= maximum.
struct SpacingRange {
    double minimum = 1;
    double desired = 1;
    double maximum = 1;
};

struct HyphenationSettings {
    bool enabled = false;
    Hyphenator::Options options;  // minimum word length, letters before and after the hyphen
};

enum class TabAlignment : std::uint8_t { Left, Centre, Right, Decimal };

struct TabStop {
    double position = 0;  // from the column's left edge, >= 0
    TabAlignment alignment = TabAlignment::Left;
    char32_t leader = 0;      // drawn across the tab's room; 0: none
    char32_t decimal = U'.';  // the character a decimal stop aligns on
    bool operator==(const TabStop&) const = default;
};

// Paragraph attributes.
struct ParaStyle {
    Alignment alignment = Alignment::Left;
    double firstLineIndent = 0;  // added to leftIndent on the first line; may be negative (hanging indent)
    double leftIndent = 0;
    double rightIndent = 0;
    SpacingRange wordSpacing{0.8, 1.0, 1.33};  // >= 0
    SpacingRange letterSpacing{0, 0, 0};       // any sign
    SpacingRange glyphScaling{1, 1, 1};        // > 0
    HyphenationSettings hyphenation;
    std::vector<TabStop> tabStops;  // in ascending order of position
};

struct Paragraph {
    std::u32string_view text;        // the paragraph, normally ending with its U+000D; copied by Prepare
    TextIndex storyStart = 0;        // story index of text[0]
    std::span<const StyleRun> runs;  // cover the text without gaps or overlaps, in order (story indices)
    ParaStyle style;
    std::span<const TextIndex> glued;  // story indices no line may start at (footnote reference marks)
};

// Spacing chosen for a line (same units as SpacingRange).
struct Spacing {
    double wordSpacing = 1;
    double letterSpacing = 0;
    double glyphScaling = 1;
};

enum class LineEnd : std::uint8_t {
    ParagraphEnd,  // at the paragraph mark or the end of the text
    ForcedBreak,   // at a forced line break
    Width,         // the next word did not fit
};

// The glyphs of one style run within a line. glyphs, clusters, x and advances have one entry per glyph.
// Every character of the line is covered: spaces by the space glyph, characters without a glyph (tab,
// paragraph mark, forced break, untaken soft hyphen, inline object, table characters) by kNoGlyph carrying
// their width. With Latin text there is one glyph per character, in order; a line ended at a hyphenation
// point has one extra glyph, the hyphen, at the end of its last run (its cluster is the last character's).
// A soft hyphen that ends the line is drawn by the hyphen glyph. A tab with a leader is drawn by kNoGlyph carrying
// its width, and its leader glyphs (zero advances, placed by their x, of the tab's cluster) follow the glyphs of
// the run's characters (before the hyphen of a hyphenated line), so that glyph i still draws character i.
// The four arrays view the line's glyph block (Line::glyphData): they stay valid while the line, or a copy of it,
// lives. Cutting a run in two only divides the views.
struct GlyphRun {
    const Face* face = nullptr;
    double pointSize = 0;
    double horizontalScale = 1;  // of the style; the glyphs are also scaled by Line::spacing.glyphScaling
    double verticalScale = 1;
    TextIndex firstIndex = 0;  // story index of the run's first character
    TextIndex charCount = 0;
    std::span<const std::uint32_t> glyphs;
    std::span<const TextIndex> clusters;  // story index of the first character each glyph draws
    std::span<const double> x;            // pen position plus the glyph's own offset, from the line origin
    std::span<const double> advances;     // with spacing, tracking and scaling applied
};

struct Line {
    TextIndex first = 0;  // story index
    // Characters consumed, trailing spaces and the forced break or paragraph mark included. 0 only when the
    // start index was not inside the prepared paragraph (there is no line there).
    TextIndex length = 0;
    LineEnd endedBy = LineEnd::ParagraphEnd;
    bool hyphenated = false;  // ends at a hyphenation point or soft hyphen; a hyphen is drawn
    double naturalWidth = 0;  // content width at the desired spacing (trailing spaces excluded, hyphen included)
    double width = 0;         // content width as set, after justification
    double origin = 0;        // x of the content start from the column's left edge: indents plus alignment
    Spacing spacing;          // the spacing the line is set with
    double ascent = 0;        // largest ascent of the line's characters (vertical scale applied)
    double descent = 0;       // largest descent, positive
    double maxPointSize = 0;  // largest point size (auto leading = factor x maxPointSize)
    std::vector<GlyphRun> runs;
    // Every run's glyph arrays in one block, made once per line and never changed: copies of the line share it.
    std::shared_ptr<const std::byte[]> glyphData;
};

// Gives a line that is kept for long a glyph block of its own. A line fresh from the breaker shares a chunk of
// memory with the lines set around it, and would keep all of it alive (see GlyphBlocks.h).
void KeepApart(Line& line);

class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(LineBreaker&&) noexcept;
    LineBreaker& operator=(LineBreaker&&) noexcept;

    // Checks and shapes the paragraph. On bad input (style runs that leave gaps, overlap or fall outside the
    // text, a size or scale that is not positive, a triple out of order or out of range, values that are not
    // finite, a text longer than TextIndex can count) returns false, keeps nothing and Error() tells why;
    // NextLine then answers "no line" until a Prepare succeeds.
    [[nodiscard]] bool Prepare(const Paragraph& paragraph);
    const std::string& Error() const;

    TextIndex ParagraphStart() const;  // story index of the first character
    TextIndex ParagraphEnd() const;    // one past the last character

    // The line that starts at story index `startIndex`, for a column `availableWidth` points wide (the
    // paragraph's indents are taken from it). First fit: as many words as fit with word spacing, letter spacing
    // and glyph scaling at their minimum for justified alignments, at their desired values otherwise. The word
    // that does not fit is hyphenated when the paragraph asks for it. A line is never empty: a first word wider
    // than the column is split at the last character (or hyphenation point) that fits, keeping at least one
    // character. A start outside the paragraph gives a line of length 0.
    Line NextLine(TextIndex startIndex, double availableWidth, bool firstLineOfParagraph) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::font
