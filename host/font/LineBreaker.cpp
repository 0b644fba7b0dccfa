#include "font/LineBreaker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "font/GlyphBlocks.h"
#include "font/Justification.h"
#include "font/ParagraphCheck.h"
#include "font/ParagraphWords.h"
#include "font/WordCache.h"

namespace host::font {

namespace {

constexpr double kTabInterval = 36.0;
// Leader glyphs stand at least this far apart (a leader of a tiny size would otherwise need glyphs without end).
constexpr double kLeaderMinStep = 1.0;
// Slack when comparing a width with the column, for rounding in sums of advances.
constexpr double kFitTolerance = 1e-7;
// Wider columns are treated as this wide (an unbounded width cannot be justified).
constexpr double kWidestColumn = 1e7;

enum class Kind : std::uint8_t {
    Glyphs,  // shaped text
    Space,   // U+0020 or U+00A0: a word space
    Tab,
    Object,     // U+FFFC
    Invisible,  // zero width: table characters, control characters
    SoftHyphen,
    ForcedBreak,
    ParagraphMark,
};

Kind Classify(char32_t c) {
    if (c > 0x20 && c < 0x7F) return Kind::Glyphs;  // printable ASCII, asked for every character of a paragraph
    switch (c) {
    case 0x20:
    case 0xA0: return Kind::Space;
    case 0x09: return Kind::Tab;
    case 0xFFFC: return Kind::Object;
    case 0xAD: return Kind::SoftHyphen;
    case 0x0D:
    case 0x2029: return Kind::ParagraphMark;
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x85:
    case 0x2028: return Kind::ForcedBreak;
    default: return c < 0x20 || c == 0x7F ? Kind::Invisible : Kind::Glyphs;
    }
}

// Spaces and breaks at the end of a line hang: they belong to the line but not to its width.
bool Hangs(Kind k) { return k == Kind::Space || k == Kind::ForcedBreak || k == Kind::ParagraphMark; }

// The first stop past `x` (from the column's edge): the paragraph's own, else a default left stop.
TabStop NextTabStop(std::span<const TabStop> stops, double x) {
    const auto it = std::upper_bound(stops.begin(), stops.end(), x + kFitTolerance,
                                     [](double v, const TabStop& s) { return v < s.position; });
    if (it != stops.end()) return *it;
    TabStop stop;
    stop.position = (std::floor(x / kTabInterval) + 1.0) * kTabInterval;
    return stop;
}

bool Finite(double v) { return std::isfinite(v); }

// The break opportunities with no break before the glued characters (story indices; a mandatory break stays).
std::vector<BreakAfter> Glue(std::span<const BreakAfter> breaks, std::span<const TextIndex> glued,
                             TextIndex storyStart) {
    std::vector<BreakAfter> out(breaks.begin(), breaks.end());
    for (const TextIndex at : glued) {
        const TextIndex before = at - storyStart - 1;
        if (before >= 0 && static_cast<size_t>(before) < out.size() &&
            out[static_cast<size_t>(before)] == BreakAfter::Allowed)
            out[static_cast<size_t>(before)] = BreakAfter::None;
    }
    return out;
}

// Where a line's glyphs are written: the arrays of the line's one glyph block, x and advances, then glyphs and
// clusters (the doubles first keeps every array aligned).
struct GlyphArrays {
    double* x = nullptr;
    double* advances = nullptr;
    std::uint32_t* glyphs = nullptr;
    TextIndex* clusters = nullptr;
    std::size_t size = 0;

    GlyphArrays() = default;
    // The arrays for `n` entries in `block` (aligned for double), of Bytes(n).
    GlyphArrays(std::byte* block, std::size_t n)
        : x(reinterpret_cast<double*>(block)),
          advances(x + n),
          glyphs(reinterpret_cast<std::uint32_t*>(advances + n)),
          clusters(reinterpret_cast<TextIndex*>(glyphs + n)),
          size(n) {}
    static std::size_t Bytes(std::size_t n) {
        return n * (2 * sizeof(double) + sizeof(std::uint32_t) + sizeof(TextIndex));
    }
};

}  // namespace

struct LineBreaker::Impl {
    // A style run, with what the width formulas need precomputed.
    struct Style {
        const Face* face = nullptr;
        double size = 0, tracking = 0, hscale = 1, vscale = 1;
        double invUnitsPerEm = 0;
        double spaceUnits = 0, hyphenUnits = 0;
        double ascent = 0, descent = 0;
        std::function<double(TextIndex)> objectWidth;
    };

    // A unit of the paragraph: one character, or for Glyphs a run of characters of one style that holds no
    // break opportunity except possibly after its last character.
    struct Item {
        Kind kind = Kind::Glyphs;
        BreakAfter breakAfter = BreakAfter::None;
        std::int32_t style = 0;
        std::int32_t start = 0, length = 0;  // paragraph-relative
        // The segment (the text between two break opportunities) holding the item: its first item, and the end
        // of its word (the segment without its hanging spaces and breaks; paragraph-relative).
        std::int32_t segmentFirst = 0, wordEnd = 0;
        std::uint32_t glyphOffset = 0;     // Glyphs: first entry of fitAdvances
        double fitWidth = 0;               // width at the fit spacing (not for tabs)
        const ShapedWord* word = nullptr;  // Glyphs: pinned in the breaker's pins
        std::int32_t End() const { return start + length; }
    };

    struct Candidate {
        std::int32_t end = -1;  // paragraph-relative, one past the line's last character
        bool hyphenated = false;
    };

    std::u32string text;
    TextIndex storyStart = 0;
    ParaStyle para;
    std::vector<Style> styles;
    std::vector<Item> items;
    std::vector<double> fitAdvances;  // per glyph of the Glyphs items, at the fit spacing
    Spacing fit, desired;
    std::string error;
    bool prepared = false;
    bool hasLeaders = false;  // a tab stop of the paragraph has a leader
    // The leader glyph last shaped, for the style it was shaped in.
    mutable const Style* leaderStyle = nullptr;
    mutable char32_t leaderChar = 0;
    mutable ShapedGlyph leaderShape;
    // Hyphenation points of the segments looked up so far, all in one buffer (no allocation per line once the
    // buffers have grown): hyphenSpans[segment's first item] places them in hyphenPool; count -1: not looked up.
    struct PointSpan {
        std::int32_t first = 0, count = -1;
    };
    mutable std::vector<PointSpan> hyphenSpans;
    mutable std::vector<std::int32_t> hyphenPool;
    std::vector<std::int32_t> styleOf;            // Prepare's scratch: the style of every character
    std::vector<ParagraphWords::Run> runKeys;     // Prepare's: the runs as the words depend on them
    WordCache::Pins pins{WordCache::Instance()};  // the items' words: none is freed while listed here

    // Forgets the prepared paragraph; the buffers keep their capacity for the next one (a story's paragraphs
    // are prepared one after another with the same breaker).
    // Where Prepare takes the words of the Glyphs items from: the words kept with the paragraph's breaks, in
    // order (`reuse`), or the word cache, recording them there (`record`) when a record is kept.
    struct WordSource {
        ParagraphWords* kept = nullptr;
        bool reuse = false, record = false;
        std::size_t next = 0;  // reuse: the next kept word
    };
    // The items of the prepared text and their widths at the fit spacing.
    void MakeItems(std::span<const BreakAfter> breaks, ParagraphWords* kept);
    const ShapedWord& WordOf(const Item& it, WordSource& words);

    void Forget() {
        text.clear();
        styles.clear();
        items.clear();
        fitAdvances.clear();
        hyphenSpans.clear();
        hyphenPool.clear();
        pins.Clear();
        storyStart = 0;
        prepared = false;
        hasLeaders = false;
        leaderStyle = nullptr;
    }

    // ---- widths ---------------------------------------------------------------------------------------------
    static double GlyphAdvance(const Style& s, double units, int charsEnding, const Spacing& p) {
        const double cell = std::max(0.0, units * p.glyphScaling + p.letterSpacing * s.spaceUnits);
        return std::max(0.0, s.size * (s.hscale * cell * s.invUnitsPerEm + s.tracking * charsEnding));
    }
    static double SpaceAdvance(const Style& s, const Spacing& p) {
        const double cell = std::max(0.0, p.wordSpacing * s.spaceUnits + p.letterSpacing * s.spaceUnits);
        return std::max(0.0, s.size * (s.hscale * cell * s.invUnitsPerEm + s.tracking));
    }
    double HyphenAdvance(std::int32_t charBefore, const Spacing& p) const {
        const Style& s = styles[items[ItemAt(charBefore)].style];
        return GlyphAdvance(s, s.hyphenUnits, 1, p);
    }

    // The glyphs of a Glyphs item that draw its characters [from, to) (paragraph-relative): [first, last) of
    // its word's glyphs. Clusters rise left to right, so the two ends are found by bisection and a line inside a
    // very long word costs the line's glyphs, not the word's.
    struct GlyphSpan {
        std::size_t first = 0, last = 0;
    };
    static GlyphSpan GlyphsOf(const Item& it, std::int32_t from, std::int32_t to) {
        const ShapedWord& word = *it.word;
        if (from <= it.start && to >= it.End()) return GlyphSpan{0, word.GlyphCount()};
        auto firstAt = [&](std::int32_t c) {
            return word.WithFields([&](const auto& f) {
                const auto* end = f.clusters + word.GlyphCount();
                const auto* found = std::lower_bound(f.clusters, end, c - it.start, [](auto g, std::int32_t cluster) {
                    return static_cast<std::int32_t>(g) < cluster;
                });
                return static_cast<std::size_t>(found - f.clusters);
            });
        };
        return GlyphSpan{firstAt(from), firstAt(to)};
    }

    // What a tab needs to know of its line, in the pen's coordinates: the column's edge lies `indent` left of the
    // pen's origin, the line ends at `right`, and its text at `end` (paragraph-relative; the text after a tab is
    // measured up to there at most).
    struct LineBounds {
        double indent = 0;
        double right = std::numeric_limits<double>::infinity();
        std::int32_t end = std::numeric_limits<std::int32_t>::max();
        // The line's text before this (paragraph-relative) is set no looser than the desired spacing: in a
        // justified line only the text after its last tab is spread, so that no tab loses its room.
        std::int32_t justifiedFrom = 0;
    };

    // Pen position after characters [from, to) of an item, starting at x. `atFit` uses the precomputed widths.
    // Once the pen passes `stopPast` the sum may stop there: no later glyph brings it back (advances are never
    // negative).
    double Advance(const Item& it, std::int32_t from, std::int32_t to, double x, const Spacing& p, bool atFit,
                   const LineBounds& line, double stopPast = std::numeric_limits<double>::infinity()) const {
        switch (it.kind) {
        case Kind::Glyphs: {
            if (atFit && from == it.start && to == it.End()) return x + it.fitWidth;
            const Style& s = styles[it.style];
            const auto advances = it.word->Advances();
            const auto ending = it.word->CharsEnding();
            const GlyphSpan span = GlyphsOf(it, from, to);
            double sum = 0;
            for (std::size_t g = span.first; g < span.last && !(x + sum > stopPast); ++g)
                sum += atFit ? fitAdvances[it.glyphOffset + g] : GlyphAdvance(s, advances[g], ending[g], p);
            return x + sum;
        }
        case Kind::Space: return x + (atFit ? it.fitWidth : SpaceAdvance(styles[it.style], p));
        case Kind::Tab: return TabEnd(it, x, p, atFit, line).pen;
        case Kind::Object: return x + it.fitWidth;
        default: return x;
        }
    }

    struct TabPlace {
        double pen = 0;  // after the tab
        TabStop stop;    // the stop it went to
    };

    // Where the tab `tab` at pen x takes the pen: to its stop, less the part of the following text (up to the
    // next tab, forced break or paragraph mark, or the line's text end) that the stop's alignment puts before it.
    TabPlace TabEnd(const Item& tab, double x, const Spacing& p, bool atFit, const LineBounds& line) const {
        TabPlace place{x, NextTabStop(para.tabStops, x + line.indent)};
        const double target = place.stop.position - line.indent;
        if (place.stop.alignment == TabAlignment::Left) {
            // A stop past the line's end takes the pen no further than the end: the text after the tab goes
            // to the next line, as it does after a right stop there.
            place.pen = std::max(x, std::min(target, line.right));
            return place;
        }
        // Past `room` the text goes no further right than x anyway: the tab is zero wide.
        const double room = target - x;
        double width = 0, content = 0, beforeDecimal = -1;
        auto before = [&] {  // the part of the text set before the stop
            switch (place.stop.alignment) {
            case TabAlignment::Centre: return content / 2;
            case TabAlignment::Decimal: return beforeDecimal >= 0 ? beforeDecimal : content;
            default: return content;
            }
        };
        const auto n = static_cast<std::int32_t>(items.size());
        for (auto k = static_cast<std::int32_t>(&tab - items.data()) + 1; k < n && items[k].start < line.end; ++k) {
            const Item& it = items[k];
            if (it.kind == Kind::Tab || it.kind == Kind::ForcedBreak || it.kind == Kind::ParagraphMark) break;
            const std::int32_t to = std::min(it.End(), line.end);
            if (place.stop.alignment == TabAlignment::Decimal && beforeDecimal < 0 && it.kind == Kind::Glyphs) {
                const std::u32string_view chars = std::u32string_view(text).substr(it.start, to - it.start);
                if (const auto at = chars.find(place.stop.decimal); at != std::u32string_view::npos)
                    beforeDecimal =
                        Advance(it, it.start, it.start + static_cast<std::int32_t>(at), width, p, atFit, line);
            }
            width = Advance(it, it.start, to, width, p, atFit, line, line.right - x);
            if (!Hangs(it.kind)) content = width;
            if (content >= line.right - x || before() >= room) return place;
        }
        place.pen = std::max(x, std::min(target - before(), line.right - content));
        return place;
    }

    std::int32_t ItemAt(std::int32_t rel) const {
        auto it = std::upper_bound(items.begin(), items.end(), rel,
                                   [](std::int32_t r, const Item& item) { return r < item.start; });
        return static_cast<std::int32_t>(it - items.begin()) - 1;
    }
    std::int32_t SegmentStart(std::int32_t k) const { return items[k].segmentFirst; }
    std::int32_t WordEnd(std::int32_t segmentItem) const { return items[segmentItem].wordEnd; }

    // Tells every item its segment's first item and word end, once, so that breaking a line inside a word of
    // many items never walks the word.
    void MarkSegments() {
        const auto n = static_cast<std::int32_t>(items.size());
        for (std::int32_t first = 0; first < n;) {
            std::int32_t last = first;
            while (items[last].breakAfter == BreakAfter::None && last + 1 < n) ++last;
            std::int32_t k = last;
            while (k > first && Hangs(items[k].kind)) --k;
            const std::int32_t wordEnd = Hangs(items[k].kind) ? items[k].start : items[k].End();
            for (std::int32_t j = first; j <= last; ++j) {
                items[j].segmentFirst = first;
                items[j].wordEnd = wordEnd;
            }
            first = last + 1;
        }
    }

    // Valid until the next call.
    std::span<const std::int32_t> HyphenPointsOf(std::int32_t segmentItem) const {
        if (hyphenSpans.size() != items.size()) hyphenSpans.assign(items.size(), PointSpan{});
        PointSpan& span = hyphenSpans[static_cast<std::size_t>(segmentItem)];
        if (span.count < 0) {
            span.first = static_cast<std::int32_t>(hyphenPool.size());
            span.count = 0;
            const std::int32_t start = items[segmentItem].start, end = WordEnd(segmentItem);
            if (end > start) {
                for (std::int32_t p : Hyphenator::English().Points(std::u32string_view(text).substr(start, end - start),
                                                                   para.hyphenation.options)) {
                    hyphenPool.push_back(start + p);
                    ++span.count;
                }
            }
        }
        return {hyphenPool.data() + span.first, static_cast<std::size_t>(span.count)};
    }

    // ---- breaking -------------------------------------------------------------------------------------------
    // A break inside the word of the segment that overflowed: the furthest hyphenation point that fits with its
    // hyphen or, when none does and the line has nothing yet (`anyPosition`), the furthest character position
    // that fits. A legal hyphenation point always wins over a break between any two letters.
    Candidate BreakInsideWord(std::int32_t segmentItem, std::int32_t wordStart, double x, double limit,
                              bool anyPosition, const LineBounds& line) const {
        Candidate best, anywhere;
        if (!anyPosition && !para.hyphenation.enabled) return best;
        const std::int32_t wordEnd = WordEnd(segmentItem);
        const auto result = [&] { return best.end >= 0 ? best : anywhere; };
        // The hyphenation points are looked up once a position is reached where they matter: where a hyphen
        // fits or, with `anyPosition`, where a point must not be taken as any other position. A word that
        // overflows with no room left for a hyphen never asks the hyphenator.
        std::span<const std::int32_t> points;
        bool lookedUp = !para.hyphenation.enabled;
        auto isPoint = [&](std::int32_t c) {
            if (!lookedUp) points = HyphenPointsOf(segmentItem);
            lookedUp = true;
            return std::binary_search(points.begin(), points.end(), c);
        };
        // Returns false once no later position can fit. `s`: the style of the character before c.
        auto consider = [&](std::int32_t c, double pen, const Style& s) {
            if (c >= wordEnd) return false;
            const bool hyphenFits = pen + GlyphAdvance(s, s.hyphenUnits, 1, fit) <= limit;
            if ((hyphenFits || anyPosition) && isPoint(c)) {
                if (hyphenFits) best = Candidate{c, true};
            } else if (anyPosition && pen <= limit) {
                anywhere = Candidate{c, false};
            }
            return pen <= limit;
        };
        for (std::int32_t k = ItemAt(wordStart); k < static_cast<std::int32_t>(items.size()); ++k) {
            const Item& it = items[k];
            if (it.start >= wordEnd) break;
            if (it.kind != Kind::Glyphs) {
                x = Advance(it, std::max(it.start, wordStart), it.End(), x, fit, true, line);
                if (!consider(it.End(), x, styles[it.style])) return result();
                continue;
            }
            const std::size_t n = it.word->GlyphCount(), first = GlyphsOf(it, wordStart, it.End()).first;
            const bool stopped = it.word->WithFields([&](const auto& f) {
                for (std::size_t g = first; g < n; ++g) {
                    x += fitAdvances[it.glyphOffset + g];
                    if (g + 1 < n && f.clusters[g + 1] == f.clusters[g]) continue;
                    const std::int32_t next = g + 1 < n ? static_cast<std::int32_t>(f.clusters[g + 1]) : it.length;
                    if (!consider(it.start + next, x, styles[it.style])) return true;
                }
                return false;
            });
            if (stopped) return result();
        }
        return result();
    }

    // Where the line that starts at `rel` ends, at the fit spacing.
    Candidate FindEnd(std::int32_t rel, double limit, double indent) const {
        const LineBounds line{indent, limit};
        Candidate best;
        std::int32_t segmentItem = SegmentStart(ItemAt(rel));
        std::int32_t segmentChar = rel, firstBreak = -1;
        double x = 0, content = 0, segmentX = 0;
        for (std::int32_t k = ItemAt(rel); k < static_cast<std::int32_t>(items.size()); ++k) {
            const Item& it = items[k];
            x = Advance(it, std::max(it.start, rel), it.End(), x, fit, true, line, limit);
            if (!Hangs(it.kind)) content = x;
            if (content > limit) break;
            if (it.breakAfter == BreakAfter::None) continue;
            const bool softHyphen = it.kind == Kind::SoftHyphen;
            const bool fits = !softHyphen || content + HyphenAdvance(it.start, fit) <= limit;
            if (fits) best = Candidate{it.End(), softHyphen};
            if (it.breakAfter == BreakAfter::Mandatory) return fits ? best : Candidate{it.End(), false};
            if (firstBreak < 0) firstBreak = it.End();
            segmentItem = k + 1;
            segmentChar = it.End();
            segmentX = x;
        }
        // The word of the current segment does not fit. When nothing could end the line before it, the first
        // segment ended in a soft hyphen that fits only without its hyphen: end there, showing none.
        if (best.end < 0 && firstBreak >= 0) return Candidate{firstBreak, false};
        const Candidate inside = BreakInsideWord(segmentItem, segmentChar, segmentX, limit, best.end < 0, line);
        if (inside.end >= 0) return inside;
        if (best.end >= 0) return best;
        // Not even one character fits: take one anyway (with its hanging spaces if it is the whole word).
        const std::int32_t one = rel + 1;
        if (one < WordEnd(segmentItem)) return Candidate{one, false};
        std::int32_t k = ItemAt(rel);
        while (items[k].breakAfter == BreakAfter::None) ++k;
        return Candidate{items[k].End(), false};
    }

    // ---- setting a line -------------------------------------------------------------------------------------
    // Entries (glyphs, and the characters drawn by none) of the glyph runs of [rel, end): the line's runs are made
    // at their number and its glyph block at its size once.
    GlyphArrays ReserveRuns(std::int32_t rel, std::int32_t end, std::int32_t contentEnd, bool hyphenated,
                            std::size_t leaderGlyphs, Line* line) const {
        std::size_t runs = 0, total = leaderGlyphs;
        std::int32_t runStyle = -1;
        for (std::int32_t k = ItemAt(rel); k < static_cast<std::int32_t>(items.size()) && items[k].start < end; ++k) {
            const Item& it = items[k];
            const std::int32_t from = std::max(it.start, rel), to = std::min(it.End(), end);
            if (it.style != runStyle) {
                ++runs;
                runStyle = it.style;
            }
            if (it.kind == Kind::Glyphs) {
                const GlyphSpan span = GlyphsOf(it, from, to);
                total += span.last - span.first;
            } else {
                ++total;
            }
            if (to == contentEnd && hyphenated && it.kind != Kind::SoftHyphen) ++total;
        }
        line->runs.resize(runs);
        GlyphArrays a;
        if (total == 0) return a;
        std::shared_ptr<std::byte[]> block = GlyphBlocks::Local().Take(GlyphArrays::Bytes(total));
        a = GlyphArrays(block.get(), total);
        line->glyphData = std::move(block);
        return a;
    }

    // The leader glyph of a style: its id and advance at spacing p.
    struct LeaderGlyph {
        std::uint32_t id = kNoGlyph;
        double advance = 0;
    };
    LeaderGlyph LeaderOf(const Style& s, char32_t leader, const Spacing& p) const {
        if (leaderStyle != &s || leaderChar != leader) {
            std::vector<ShapedGlyph> shaped;
            s.face->Shape(std::u32string_view(&leader, 1), shaped);
            leaderStyle = &s;
            leaderChar = leader;
            leaderShape = shaped.size() == 1 ? shaped.front() : ShapedGlyph{};
            if (shaped.size() != 1) leaderShape.id = kNoGlyph;
        }
        return {leaderShape.id, GlyphAdvance(s, leaderShape.advance, 1, p)};
    }

    // Sets the line [rel, end) with its content ending at contentEnd at spacing p, filling `line`'s runs when
    // given; returns the content width. `leaderGlyphs` (when given) counts the leader glyphs the tabs draw.
    double Layout(std::int32_t rel, std::int32_t end, std::int32_t contentEnd, bool hyphenated, const Spacing& p,
                  const LineBounds& bounds, Line* line, std::size_t* leaderGlyphs = nullptr) const {
        double pen = 0, width = 0;
        GlyphRun* run = nullptr;
        std::size_t runIndex = 0, filled = 0, runFirst = 0;
        std::size_t leaders = 0;
        if (line && hasLeaders) Layout(rel, end, contentEnd, hyphenated, p, bounds, nullptr, &leaders);
        const GlyphArrays out = line ? ReserveRuns(rel, end, contentEnd, hyphenated, leaders, line) : GlyphArrays{};
        auto emit = [&](std::uint32_t glyph, std::int32_t cluster, double x, double advance) {
            if (!run || filled >= out.size) return;
            out.glyphs[filled] = glyph;
            out.clusters[filled] = storyStart + cluster;
            out.x[filled] = x;
            out.advances[filled] = advance;
            ++filled;
        };
        // The current run views the entries written since it began.
        auto close = [&] {
            if (!run) return;
            const std::size_t n = filled - runFirst;
            run->glyphs = {out.glyphs + runFirst, n};
            run->clusters = {out.clusters + runFirst, n};
            run->x = {out.x + runFirst, n};
            run->advances = {out.advances + runFirst, n};
        };
        // Leader glyphs follow the glyphs of their run's characters, so that glyph i still draws character i.
        struct Leader {
            std::uint32_t id;
            std::int32_t cluster;
            double x;
        };
        std::vector<Leader> leadersOfRun;
        auto placeLeaders = [&] {
            for (const Leader& l : leadersOfRun) emit(l.id, l.cluster, l.x, 0);
            leadersOfRun.clear();
        };
        std::int32_t runStyle = -1;
        const Spacing beforeLastTab{std::min(p.wordSpacing, desired.wordSpacing),
                                    std::min(p.letterSpacing, desired.letterSpacing),
                                    std::min(p.glyphScaling, desired.glyphScaling)};
        for (std::int32_t k = ItemAt(rel); k < static_cast<std::int32_t>(items.size()) && items[k].start < end; ++k) {
            const Item& it = items[k];
            const std::int32_t from = std::max(it.start, rel), to = std::min(it.End(), end);
            const Style& s = styles[it.style];
            const Spacing& q = from < bounds.justifiedFrom ? beforeLastTab : p;
            if (line && it.style != runStyle) {  // runs change with the style
                placeLeaders();
                close();
                run = &line->runs[runIndex++];
                runFirst = filled;
                run->face = s.face;
                run->pointSize = s.size;
                run->horizontalScale = s.hscale;
                run->verticalScale = s.vscale;
                run->firstIndex = storyStart + from;
                runStyle = it.style;
            }
            if (it.kind == Kind::Glyphs) {
                const ShapedWord& word = *it.word;
                const auto advances = word.Advances();
                const auto ending = word.CharsEnding();
                const double offsetScale = s.size * s.hscale * q.glyphScaling * s.invUnitsPerEm;
                const GlyphSpan span = GlyphsOf(it, from, to);
                word.WithFields([&](const auto& f) {
                    for (std::size_t g = span.first; g < span.last; ++g) {
                        const std::int32_t c = it.start + static_cast<std::int32_t>(f.clusters[g]);
                        const double advance = GlyphAdvance(s, advances[g], ending[g], q);
                        emit(f.ids[g], c, pen + f.xOffsets[g] * offsetScale, advance);
                        pen += advance;
                    }
                });
            } else if (it.kind == Kind::Tab) {
                const TabPlace place = TabEnd(it, pen, q, false, bounds);
                emit(kNoGlyph, from, pen, place.pen - pen);
                if (place.stop.leader != 0) {
                    // Leader glyphs at multiples of their step from the column's edge, wholly inside the tab.
                    const LeaderGlyph leader = LeaderOf(s, place.stop.leader, q);
                    const double step = std::max(leader.advance, kLeaderMinStep);
                    if (leader.id != kNoGlyph)
                        for (double at = std::ceil((pen + bounds.indent) / step - 1e-9) * step - bounds.indent;
                             at + leader.advance <= place.pen + kFitTolerance; at += step) {
                            if (line) leadersOfRun.push_back({leader.id, from, at});
                            if (leaderGlyphs) ++*leaderGlyphs;
                        }
                }
                pen = place.pen;
            } else {
                const bool drawnHyphen = it.kind == Kind::SoftHyphen && hyphenated && to == contentEnd;
                const double before = pen;
                pen = drawnHyphen ? pen + HyphenAdvance(it.start, q) : Advance(it, from, to, pen, q, false, bounds);
                emit(drawnHyphen              ? s.face->HyphenGlyph()
                     : it.kind == Kind::Space ? s.face->SpaceGlyph()
                                              : kNoGlyph,
                     from, before, pen - before);
            }
            if (to == contentEnd) {
                if (hyphenated && it.kind != Kind::SoftHyphen) {
                    placeLeaders();
                    const double advance = HyphenAdvance(contentEnd - 1, p);
                    emit(s.face->HyphenGlyph(), contentEnd - 1, pen, advance);
                    pen += advance;
                }
                width = pen;
            }
            if (run) run->charCount = storyStart + to - run->firstIndex;
        }
        placeLeaders();
        close();
        return width;
    }

    // The content width of a line as a function of its spacing: constant + word x W + letter x L + glyph x G,
    // which it is exactly when no advance is held at zero anywhere in the spacing ranges and no tab stop
    // intervenes (`exact`). Set up in one pass over the line, it answers every width justification asks for.
    struct AffineWidth {
        double constant = 0, word = 0, letter = 0, glyph = 0;
        bool exact = true;
        double At(const Spacing& p) const {
            return constant + word * p.wordSpacing + letter * p.letterSpacing + glyph * p.glyphScaling;
        }
    };

    AffineWidth Measure(std::int32_t rel, std::int32_t contentEnd, bool hyphenated) const {
        AffineWidth m;
        // The smallest spacing justification ever uses: every advance must stay positive there.
        const double wMin = para.wordSpacing.minimum, lMin = para.letterSpacing.minimum;
        const double gMin = para.glyphScaling.minimum;
        auto glyph = [&](const Style& s, double units, int charsEnding) {
            const double k = s.size * s.hscale * s.invUnitsPerEm, tracked = s.size * s.tracking * charsEnding;
            const double cell = units * gMin + lMin * s.spaceUnits;
            m.exact = m.exact && cell >= 0 && k * cell + tracked >= 0;
            m.constant += tracked;
            m.glyph += k * units;
            m.letter += k * s.spaceUnits;
        };
        for (std::int32_t k = ItemAt(rel); k < static_cast<std::int32_t>(items.size()) && items[k].start < contentEnd;
             ++k) {
            const Item& it = items[k];
            const std::int32_t from = std::max(it.start, rel), to = std::min(it.End(), contentEnd);
            const Style& s = styles[it.style];
            switch (it.kind) {
            case Kind::Glyphs: {
                const GlyphSpan span = GlyphsOf(it, from, to);
                for (std::size_t g = span.first; g < span.last; ++g)
                    glyph(s, it.word->Advances()[g], it.word->CharsEnding()[g]);
                break;
            }
            case Kind::Space: {
                const double k1 = s.size * s.hscale * s.invUnitsPerEm * s.spaceUnits, tracked = s.size * s.tracking;
                m.exact = m.exact && wMin + lMin >= 0 && k1 * (wMin + lMin) + tracked >= 0;
                m.constant += tracked;
                m.word += k1;
                m.letter += k1;
                break;
            }
            case Kind::Tab: m.exact = false; break;
            case Kind::Object: m.constant += it.fitWidth; break;
            case Kind::SoftHyphen:
                if (hyphenated && to == contentEnd) glyph(s, s.hyphenUnits, 1);
                break;
            default: break;
            }
            if (to == contentEnd && hyphenated && it.kind != Kind::SoftHyphen) {
                const Style& hs = styles[items[ItemAt(contentEnd - 1)].style];
                glyph(hs, hs.hyphenUnits, 1);
            }
        }
        return m;
    }

    Line Set(std::int32_t rel, Candidate end, LineEnd endedBy, double avail, double indentStart) const {
        Line line;
        line.first = storyStart + rel;
        line.length = end.end - rel;
        line.endedBy = endedBy;
        line.hyphenated = end.hyphenated;

        std::int32_t contentEnd = end.end;
        bool hasWordSpaces = false;
        std::int32_t afterLastTab = rel;  // where the text after the line's last tab starts
        for (std::int32_t k = ItemAt(end.end - 1); k >= 0 && items[k].End() > rel; --k) {
            if (contentEnd == items[k].End() && Hangs(items[k].kind))
                contentEnd = std::max(items[k].start, rel);
            else if (items[k].kind == Kind::Tab && afterLastTab == rel && items[k].End() <= contentEnd)
                afterLastTab = items[k].End();
            else if (items[k].kind == Kind::Space && afterLastTab == rel)
                hasWordSpaces = true;
            const Style& s = styles[items[k].style];
            line.ascent = std::max(line.ascent, s.ascent);
            line.descent = std::max(line.descent, s.descent);
            line.maxPointSize = std::max(line.maxPointSize, s.size);
        }

        line.spacing = desired;
        const LineBounds bounds{indentStart, avail + kFitTolerance, contentEnd, afterLastTab};
        if (para.alignment == Alignment::JustifiedAll || para.alignment == Alignment::Justified) {
            // Widths at other spacings: from the line's affine width when it is exact, else by laying it out.
            const AffineWidth affine = Measure(rel, contentEnd, end.hyphenated);
            auto laidOut = [&](const Spacing& p) {
                return Layout(rel, end.end, contentEnd, end.hyphenated, p, bounds, nullptr);
            };
            auto solved = [&](const Spacing& p) { return affine.At(p); };
            line.naturalWidth = affine.exact ? solved(desired) : laidOut(desired);
            // The last line of a justified paragraph stays at the desired spacing unless it fits only tightened;
            // so does a line that ends in a tab and fits, which has nothing to spread (its tab fills the room).
            const bool endsInATab = afterLastTab > rel && afterLastTab >= contentEnd;
            if ((para.alignment == Alignment::JustifiedAll || endedBy != LineEnd::ParagraphEnd ||
                 line.naturalWidth > avail) &&
                !(endsInATab && line.naturalWidth <= avail + kFitTolerance))
                line.spacing = affine.exact ? Justify(solved, avail, line.naturalWidth, hasWordSpaces, desired, para)
                                            : Justify(laidOut, avail, line.naturalWidth, hasWordSpaces, desired, para);
            line.width = Layout(rel, end.end, contentEnd, end.hyphenated, line.spacing, bounds, &line);
        } else {
            line.width = line.naturalWidth = Layout(rel, end.end, contentEnd, end.hyphenated, desired, bounds, &line);
        }

        const double slack = std::max(0.0, avail - line.width);
        line.origin = indentStart;
        if (para.alignment == Alignment::Right)
            line.origin += slack;
        else if (para.alignment == Alignment::Centre)
            line.origin += slack / 2;
        return line;
    }
};

LineBreaker::LineBreaker() : impl_(std::make_unique<Impl>()) {}
LineBreaker::~LineBreaker() = default;
LineBreaker::LineBreaker(LineBreaker&&) noexcept = default;
LineBreaker& LineBreaker::operator=(LineBreaker&&) noexcept = default;

const std::string& LineBreaker::Error() const { return impl_->error; }
TextIndex LineBreaker::ParagraphStart() const { return impl_->storyStart; }
TextIndex LineBreaker::ParagraphEnd() const { return impl_->storyStart + static_cast<TextIndex>(impl_->text.size()); }

bool LineBreaker::Prepare(const Paragraph& paragraph) {
    Impl& d = *impl_;
    d.Forget();
    d.error = CheckParagraph(paragraph);
    if (!d.error.empty()) return false;
    d.text.assign(paragraph.text);
    d.storyStart = paragraph.storyStart;
    d.para = paragraph.style;
    std::sort(d.para.tabStops.begin(), d.para.tabStops.end(),
              [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    d.hasLeaders =
        std::any_of(d.para.tabStops.begin(), d.para.tabStops.end(), [](const TabStop& t) { return t.leader != 0; });
    const bool justified = d.para.alignment == Alignment::Justified || d.para.alignment == Alignment::JustifiedAll;
    d.desired = Spacing{d.para.wordSpacing.desired, d.para.letterSpacing.desired, d.para.glyphScaling.desired};
    d.fit = justified ? Spacing{d.para.wordSpacing.minimum, d.para.letterSpacing.minimum, d.para.glyphScaling.minimum}
                      : d.desired;

    // Style of every character (runs cover the text, checked above).
    std::vector<std::int32_t>& styleOf = d.styleOf;
    styleOf.assign(d.text.size(), 0);
    d.runKeys.clear();
    for (const StyleRun& r : paragraph.runs) {
        if (r.length == 0) continue;
        const CharStyle& cs = r.style;
        Impl::Style s;
        s.face = cs.face ? cs.face : &FaceRegistry::Instance().Default();
        s.size = cs.pointSize;
        s.tracking = cs.tracking;
        s.hscale = cs.horizontalScale;
        s.vscale = cs.verticalScale;
        s.invUnitsPerEm = 1.0 / s.face->UnitsPerEm();
        s.spaceUnits = s.face->SpaceAdvanceUnits();
        s.hyphenUnits = s.face->HyphenAdvanceUnits();
        s.ascent = s.face->AscentUnits() * s.size * s.invUnitsPerEm * s.vscale;
        s.descent = s.face->DescentUnits() * s.size * s.invUnitsPerEm * s.vscale;
        s.objectWidth = cs.inlineObjectWidth;
        std::fill_n(styleOf.begin() + (r.start - d.storyStart), r.length, static_cast<std::int32_t>(d.styles.size()));
        d.runKeys.push_back(ParagraphWords::Run{r.start - d.storyStart, r.length, s.face->Id()});
        d.styles.push_back(std::move(s));
    }

    // The words of a paragraph without glued characters are kept with its breaks (the glue changes the breaks).
    ParagraphWords* kept = nullptr;
    std::span<const BreakAfter> breaks = CachedBreakOpportunities(d.text, paragraph.glued.empty() ? &kept : nullptr);
    std::vector<BreakAfter> glued;
    if (!paragraph.glued.empty()) {
        glued = Glue(breaks, paragraph.glued, d.storyStart);
        breaks = glued;
    }
    d.MakeItems(breaks, kept);
    d.MarkSegments();
    d.prepared = true;
    return true;
}

void LineBreaker::Impl::MakeItems(std::span<const BreakAfter> breaks, ParagraphWords* kept) {
    WordSource words{kept};
    if (kept) {
        words.reuse = kept->valid && kept->generation == WordCache::Instance().Generation() && kept->runs == runKeys;
        words.record = !words.reuse;
        if (words.record) {
            kept->valid = false;
            kept->words.clear();
        }
    }
    const auto n = static_cast<std::int32_t>(text.size());
    items.reserve(static_cast<std::size_t>(n) / 2 + 2);  // a word and a space per few characters
    fitAdvances.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n;) {
        Item it;
        it.kind = Classify(text[i]);
        it.style = styleOf[i];
        it.start = i;
        std::int32_t last = i;
        if (it.kind == Kind::Glyphs)
            while (last + 1 < n && breaks[last] == BreakAfter::None && Classify(text[last + 1]) == Kind::Glyphs &&
                   styleOf[last + 1] == it.style)
                ++last;
        it.length = last - i + 1;
        it.breakAfter = breaks[last];
        const Style& s = styles[it.style];
        switch (it.kind) {
        case Kind::Glyphs: {
            it.word = &WordOf(it, words);
            it.glyphOffset = static_cast<std::uint32_t>(fitAdvances.size());
            const auto advances = it.word->Advances();
            const auto ending = it.word->CharsEnding();
            for (std::size_t g = 0; g < advances.size(); ++g) {
                const double a = GlyphAdvance(s, advances[g], ending[g], fit);
                fitAdvances.push_back(a);
                it.fitWidth += a;
            }
            break;
        }
        case Kind::Space: it.fitWidth = SpaceAdvance(s, fit); break;
        case Kind::Object: {
            const double w = s.objectWidth ? s.objectWidth(storyStart + i) : 0.0;
            it.fitWidth = Finite(w) && w > 0 ? w : 0.0;
            break;
        }
        default: break;
        }
        items.push_back(std::move(it));
        i = last + 1;
    }
    if (words.record) {
        kept->valid = true;
        kept->generation = WordCache::Instance().Generation();
        kept->runs = runKeys;
    } else if (words.reuse && words.next != kept->words.size()) {
        kept->valid = false;  // did not match after all: recorded again the next time
    }
}

const ShapedWord& LineBreaker::Impl::WordOf(const Item& it, WordSource& words) {
    WordCache& cache = WordCache::Instance();
    if (words.reuse) {
        // The same text, breaks and runs give the same words in the same order; the length is checked all the
        // same, as the word's start is read anyway.
        const ShapedWord* word = words.next < words.kept->words.size() ? words.kept->words[words.next] : nullptr;
        if (word && word->CharCount() == it.length) {
            ++words.next;
            cache.Pin(*word, pins);
            return *word;
        }
        words.reuse = false;  // did not match after all: recorded again the next time
        words.kept->valid = false;
    }
    const ShapedWord& word =
        cache.Use(*styles[it.style].face, std::u32string_view(text).substr(it.start, it.length), pins);
    if (words.record) words.kept->words.push_back(&word);
    return word;
}

Line LineBreaker::NextLine(TextIndex startIndex, double availableWidth, bool firstLineOfParagraph) const {
    const Impl& d = *impl_;
    Line none;
    none.first = startIndex;
    if (!d.prepared || startIndex < d.storyStart || startIndex >= ParagraphEnd()) return none;
    const std::int32_t rel = startIndex - d.storyStart;

    // Indents may be negative (a first line hanging left of the others), but no line starts before the
    // column's edge or ends past its other edge: text set outside its frame would be shown nowhere.
    const double indentStart =
        std::max(0.0, d.para.leftIndent + (firstLineOfParagraph ? d.para.firstLineIndent : 0.0));
    double avail = availableWidth - indentStart - std::max(0.0, d.para.rightIndent);
    if (!(avail > 0)) avail = 0;  // also for a width that is not a number
    avail = std::min(avail, kWidestColumn);

    const Impl::Candidate end = d.FindEnd(rel, avail + kFitTolerance, indentStart);
    const Kind lastKind = d.items[d.ItemAt(end.end - 1)].kind;
    const LineEnd endedBy = end.end == static_cast<std::int32_t>(d.text.size()) || lastKind == Kind::ParagraphMark
                                ? LineEnd::ParagraphEnd
                            : lastKind == Kind::ForcedBreak ? LineEnd::ForcedBreak
                                                            : LineEnd::Width;
    return d.Set(rel, end, endedBy, avail, indentStart);
}

void KeepApart(Line& line) {
    if (!line.glyphData) return;
    std::size_t total = 0;
    for (const GlyphRun& r : line.runs) total += r.glyphs.size();
    const std::size_t bytes = GlyphArrays::Bytes(total);
    std::shared_ptr<std::byte[]> block = GlyphBlocks::Own(bytes);
    const GlyphArrays out(block.get(), total);
    std::size_t at = 0;
    for (GlyphRun& r : line.runs) {
        const std::size_t n = r.glyphs.size();
        auto move = [&](auto& view, auto* to) {
            std::copy(view.begin(), view.end(), to + at);
            view = {to + at, n};
        };
        move(r.x, out.x);
        move(r.advances, out.advances);
        move(r.glyphs, out.glyphs);
        move(r.clusters, out.clusters);
        at += n;
    }
    line.glyphData = std::move(block);
}

}  // namespace host::font
